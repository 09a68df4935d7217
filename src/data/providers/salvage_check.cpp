#include "data/providers/salvage_check.h"

#include <algorithm>
#include <string_view>

#include "data/providers/dictionary_data_provider.h"
#include "data/providers/formatters.h"
#include "data/providers/keystash_data_provider.h"

namespace Halvenir::Data {

namespace {

/// A container's keys: its list, what the list names, and its chunks and digest, each under the profile's prefix.
struct Container {
    std::string profilePrefix;
    std::string listKey;
    std::string identifier;
    std::vector<std::string> named;

    /// Whether every key that the list names is there, and the chunks among them match their digest, as the
    /// container's own loading finds them.
    bool IsSound(const engine::StoredEntries& entries) const {
        StringContainerToDictionaryProviderFormatter chunks;
        for (const std::string& key : named) {
            const auto entry = entries.find(key);
            if (entry == entries.end()) return false;
            const std::string own = key.substr(profilePrefix.size());
            if (!chunks.IsOwnKey(own, identifier)) continue;
            const auto* text = std::get_if<std::string>(&entry->second);
            if (!text) return false;
            chunks.SetData(own, *text);
        }
        return !chunks.PulledDamage();
    }

    void AddKeys(const engine::StoredEntries& entries, std::vector<std::string>& keys) const {
        keys.push_back(listKey);
        keys.insert(keys.end(), named.begin(), named.end());
        const std::string chunkPrefix =
            profilePrefix + StringContainerToDictionaryProviderFormatter::KeyPrefix(identifier);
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
        Container container{key.substr(0, at), key, key.substr(at + KeyListPrefix.size())};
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
