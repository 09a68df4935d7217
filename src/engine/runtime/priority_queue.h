#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

namespace engine {

/// A queue that the lowest priority leaves first, and among equals the item that was pushed first.
template <class T>
class PriorityQueue {
public:
    bool IsEmpty() const { return items.empty(); }
    std::size_t Size() const { return items.size(); }
    void Clear() { items.clear(); }

    void Push(T item, float priority) { items.emplace(Rank(priority, pushed++), std::move(item)); }

    /// Throws when the queue is empty.
    T Pop() {
        if (items.empty()) throw std::out_of_range("The queue is empty");
        return std::move(items.extract(items.begin()).mapped());
    }

    // These search the queue from its front.
    bool Contains(const T& item) const { return Find(item) != items.end(); }
    std::optional<float> PriorityOf(const T& item) const {
        const auto found = Find(item);
        return found == items.end() ? std::nullopt : std::optional(found->first.first);
    }
    /// The item keeps its seniority. Answers whether it is in the queue.
    bool SetPriority(const T& item, float priority) {
        const auto found = Find(item);
        if (found == items.end()) return false;
        auto entry = items.extract(found);
        entry.key().first = priority;
        items.insert(std::move(entry));
        return true;
    }

private:
    using Rank = std::pair<float, std::uint64_t>;

    auto Find(const T& item) const {
        return std::ranges::find_if(items, [&item](const auto& entry) { return entry.second == item; });
    }

    std::map<Rank, T> items;
    std::uint64_t pushed = 0;
};

}  // namespace engine
