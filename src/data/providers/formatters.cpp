/*
 * Holds the texts between a container and its provider, and queues the keys that a later save must
 * delete. One layout passes a text per property straight through; the other cuts a single text
 * into chunks with a digest, and checks that digest when the text is pulled back.
 */
#include "data/providers/formatters.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/platform/encoding.h"

namespace Halvenir::Data {

namespace {

constexpr std::string_view DigestSuffix = "digest";

/// No chunk's key ends in a letter.
bool IsDigestKey(std::string_view key) {
    return key.starts_with("chunk_") && key.ends_with(DigestSuffix);
}

}  // namespace

void DictionaryProviderFormatter::SetAllData(StringMap data) {
    // A key that has data again must leave the queue, or the next save would delete it. With "a"
    // and "b" cached, new data for "b" and "c" queues "a" alone. The comparison needs the old
    // cache, so the cache is replaced last.
    std::erase_if(keysToRemove, [&](const std::string& key) { return data.Contains(key); });
    for (const auto& [key, value] : cache) {
        if (!data.Contains(key)) keysToRemove.push_back(key);
    }
    cache = std::move(data);
}

void DictionaryProviderFormatter::SetData(const std::string& key, std::string value) {
    std::erase(keysToRemove, key);
    cache[key] = std::move(value);
}

std::string DictionaryProviderFormatter::GetData(const std::string& key) const {
    const std::string* value = cache.Find(key);
    return value ? *value : std::string();
}

void DictionaryContainerFormatter::PushSelectedData(const StringMap& data) {
    for (const auto& [key, value] : data) SetData(key, value);
}

void DictionaryContainerFormatter::DeleteKey(const std::string& key) {
    // Only a key that was cached is queued, so deleting it twice queues it once.
    if (cache.Remove(key)) keysToRemove.push_back(key);
}

std::string StringContainerToDictionaryProviderFormatter::KeyPrefix(std::string_view dataIdentifier) {
    return fmt::format("chunk_{0}_", dataIdentifier);
}

void StringContainerToDictionaryProviderFormatter::PushData(std::string_view data, const std::string& dataIdentifier) {
    StringMap chunks;
    // A text of 600000 characters gives chunks 0, 1 and 2 of 262139, 262139 and 75722. An empty
    // text gives neither chunk nor digest, so SetAllData queues all the old ones for removal.
    for (std::size_t index = 0; index * MaxStringLength < data.size(); ++index) {
        chunks[KeyPrefix(dataIdentifier) + std::to_string(index)] =
            data.substr(index * MaxStringLength, MaxStringLength);
    }
    if (!data.empty()) chunks[KeyPrefix(dataIdentifier).append(DigestSuffix)] = engine::Md5Hex(data);
    SetAllData(std::move(chunks));
}

std::string StringContainerToDictionaryProviderFormatter::PullData() const {
    std::string data;
    // Chunks are joined in the map's own order; the numbers in their keys are not looked at.
    for (const auto& [key, chunk] : cache) {
        if (!IsDigestKey(key)) data += chunk;
    }
    return data;
}

std::optional<std::string> StringContainerToDictionaryProviderFormatter::PulledDamage() const {
    for (const auto& [key, digest] : cache) {
        if (!IsDigestKey(key)) continue;
        if (digest == engine::Md5Hex(PullData())) return std::nullopt;
        return fmt::format("The stored data does not match its digest '{0}'.", key);
    }
    return std::nullopt;
}

bool StringContainerToDictionaryProviderFormatter::IsOwnKey(std::string_view key,
                                                            std::string_view dataIdentifier) const {
    const std::string prefix = KeyPrefix(dataIdentifier);
    // The bare prefix is refused here because all_of is true for an empty range. For identifier
    // "main", "chunk_main_12" is accepted, while "chunk_main_2_0" is not, as its rest "2_0" has an
    // underscore.
    if (!key.starts_with(prefix) || key.size() == prefix.size()) return false;
    if (key.substr(prefix.size()) == DigestSuffix) return true;
    return std::ranges::all_of(key.substr(prefix.size()), [](char letter) { return letter >= '0' && letter <= '9'; });
}

}  // namespace Halvenir::Data
