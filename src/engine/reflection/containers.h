#pragma once

#include <array>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

/// A list that stored formats treat as having a fixed length. With more dimensions its items lie row by row.
template <class T, int Rank = 1>
class Array : public std::vector<T> {
public:
    using std::vector<T>::vector;

    /// The length of each dimension. A plain array goes by its `size()` alone.
    std::array<int, Rank> lengths{};
};

/// A map that keeps its entries in the order in which they were added.
template <class Key, class Mapped>
class OrderedMap {
public:
    using Entry = std::pair<Key, Mapped>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> initial) {
        for (const Entry& entry : initial) (*this)[entry.first] = entry.second;
    }

    /// The value under the key, or null.
    Mapped* Find(const Key& key) {
        const auto found = indexes.find(key);
        return found == indexes.end() ? nullptr : &entries[found->second].second;
    }
    const Mapped* Find(const Key& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
    bool Contains(const Key& key) const { return indexes.contains(key); }

    /// Adds a default value when the key is new.
    Mapped& operator[](const Key& key) {
        const auto [place, isNew] = indexes.try_emplace(key, entries.size());
        if (isNew) entries.emplace_back(key, Mapped());
        return entries[place->second].second;
    }

    /// Takes time in proportion to the entries that follow. Answers whether the key was there.
    bool Remove(const Key& key) {
        const auto found = indexes.find(key);
        if (found == indexes.end()) return false;
        const std::size_t index = found->second;
        indexes.erase(found);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
        for (std::size_t later = index; later < entries.size(); ++later) indexes[entries[later].first] = later;
        return true;
    }

    void clear() {
        entries.clear();
        indexes.clear();
    }
    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    bool operator==(const OrderedMap& other) const { return entries == other.entries; }

private:
    std::vector<Entry> entries;
    std::unordered_map<Key, std::size_t> indexes;
};

}  // namespace engine
