#include "data/providers/salvage_check.h"

#include <algorithm>
#include <string_view>

#include "data/providers/dictionary_data_provider.h"
#include "data/providers/keystash_data_provider.h"
#include "engine/platform/encoding.h"

namespace Halvenir::Data {

namespace {

constexpr std::string_view KeyListPrefix = "dict_formatter_meta_";
constexpr std::string_view DigestSuffix = "digest";

const std::string* TextAt(const engine::StoredEntries& entries, const std::string& key) {
    const auto entry = entries.find(key);
    return entry == entries.end() ? nullptr : std::get_if<std::string>(&entry->second);
}

/// A container's keys: its list, what the list names, and its chunks and digest, each under the profile's prefix.
struct Container {
    std::string profilePrefix;
    std::string listKey;
    std::string chunkPrefix;
    std::vector<std::string> named;

    bool IsSound(const engine::StoredEntries& entries) const {
        if (!std::ranges::all_of(named, [&](const std::string& key) { return entries.contains(key); })) return false;
        const std::string* digest = TextAt(entries, chunkPrefix + std::string(DigestSuffix));
        if (!digest) return true;
        // The chunks in the order of their numbers, which the shorter keys come first in.
        std::vector<std::string> chunks;
        for (auto entry = entries.lower_bound(chunkPrefix);
             entry != entries.end() && entry->first.starts_with(chunkPrefix); ++entry) {
            const std::string_view number = std::string_view(entry->first).substr(chunkPrefix.size());
            if (!number.empty() &&
                std::ranges::all_of(number, [](char letter) { return letter >= '0' && letter <= '9'; }))
                chunks.push_back(entry->first);
        }
        std::ranges::sort(chunks, [](const std::string& left, const std::string& right) {
            return std::pair(left.size(), std::string_view(left)) < std::pair(right.size(), std::string_view(right));
        });
        std::string data;
        for (const std::string& chunk : chunks) {
            const std::string* text = TextAt(entries, chunk);
            if (!text) return false;
            data += *text;
        }
        return engine::Md5Hex(data) == *digest;
    }

    void AddKeys(const engine::StoredEntries& entries, std::vector<std::string>& keys) const {
        keys.push_back(listKey);
        keys.insert(keys.end(), named.begin(), named.end());
        for (auto entry = entries.lower_bound(chunkPrefix);
             entry != entries.end() && entry->first.starts_with(chunkPrefix); ++entry) {
            keys.push_back(entry->first);
        }
    }
};

std::vector<Container> ContainersIn(const engine::StoredEntries& entries) {
    std::vector<Container> containers;
    for (const auto& [key, value] : entries) {
        const std::size_t at = key.find(KeyListPrefix);
        const auto* list = std::get_if<std::string>(&value);
        if (at == std::string::npos || !list) continue;
        Container container{key.substr(0, at), key};
        const std::string identifier = key.substr(at + KeyListPrefix.size());
        container.chunkPrefix = container.profilePrefix + "chunk_" + identifier + "_";
        const ProviderKeysCache names(*list);
        for (const std::string& named : names.Keys()) container.named.push_back(container.profilePrefix + named);
        containers.push_back(std::move(container));
    }
    return containers;
}

}  // namespace

std::vector<std::string> UnsoundContainerKeys(const engine::StoredEntries& entries) {
    std::vector<std::string> keys;
    for (const Container& container : ContainersIn(entries)) {
        if (!container.IsSound(entries)) container.AddKeys(entries, keys);
    }
    // A list names the chunks that it holds too.
    std::ranges::sort(keys);
    keys.erase(std::ranges::unique(keys).begin(), keys.end());
    return keys;
}

}  // namespace Halvenir::Data
