#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include <fmt/core.h>

#include "engine/math/random.h"
#include "engine/scene/component.h"

/// Algorithms on lists that the standard library lacks, or has only with results that differ between machines.
namespace Halvenir::ExtensionMethods {

enum class OnCycle { Ignore, Throw };

/// Puts every item after those that it depends on, and keeps the order otherwise. `nameOf` serves the cycle's error.
template <class T, class DependenciesOf, class NameOf>
std::vector<T> TopologicalSort(const std::vector<T>& items, DependenciesOf dependenciesOf, OnCycle onCycle,
                               NameOf nameOf) {
    std::vector<T> sorted;
    std::unordered_set<T> visited;
    const auto visit = [&](const auto& self, const T& item) -> void {
        if (visited.insert(item).second) {
            for (const T& dependency : dependenciesOf(item)) self(self, dependency);
            sorted.push_back(item);
        } else if (onCycle == OnCycle::Throw && std::ranges::find(sorted, item) == sorted.end()) {
            throw std::logic_error(fmt::format("Cyclic dependency found on item '{0}'", std::invoke(nameOf, item)));
        }
    };
    for (const T& item : items) visit(visit, item);
    return sorted;
}

/// The topmost T on each branch below an object.
template <class T>
std::vector<engine::Ref<T>> GetFirstComponents(const engine::Object& object) {
    std::vector<engine::Ref<T>> found;
    for (const auto& child : object.ChildList()) {
        if (const auto component = child->Get<T>()) {
            found.push_back(component);
        } else {
            std::ranges::copy(GetFirstComponents<T>(*child), std::back_inserter(found));
        }
    }
    return found;
}

/// The first item of each key, in order.
template <class T, class KeyOf>
std::vector<T> DistinctBy(const std::vector<T>& items, KeyOf keyOf) {
    std::unordered_set<std::remove_cvref_t<std::invoke_result_t<KeyOf, const T&>>> seen;
    std::vector<T> distinct;
    for (const T& item : items) {
        if (seen.insert(std::invoke(keyOf, item)).second) distinct.push_back(item);
    }
    return distinct;
}

/// The empty value for an empty list.
template <class T>
T PickRandom(const std::vector<T>& items, engine::RandomStream& random = engine::Random) {
    return items.empty() ? T{} : items[random.Range(0, static_cast<int>(items.size()))];
}

/// Does nothing when an index is outside the list.
template <class T>
void Swap(std::vector<T>& items, int a, int b) {
    if (std::min(a, b) >= 0 && std::max(a, b) < std::ssize(items)) std::swap(items[a], items[b]);
}

template <class T>
void Shuffle(std::vector<T>& items, engine::RandomStream& random = engine::Random) {
    for (int count = static_cast<int>(items.size()); count >= 2; --count)
        Swap(items, random.Range(0, count), count - 1);
}

}  // namespace Halvenir::ExtensionMethods
