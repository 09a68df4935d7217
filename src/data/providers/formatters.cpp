#include "data/providers/formatters.h"

#include <fmt/core.h>

namespace Halvenir::Data {

void DictionaryProviderFormatter::SetAllData(StringMap data) {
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
    if (cache.Remove(key)) keysToRemove.push_back(key);
}

void StringContainerToDictionaryProviderFormatter::PushData(std::string_view data, const std::string& dataIdentifier) {
    StringMap chunks;
    for (std::size_t index = 0; index * MaxStringLength < data.size(); ++index) {
        chunks[fmt::format("chunk_{0}_{1}", dataIdentifier, index)] =
            data.substr(index * MaxStringLength, MaxStringLength);
    }
    SetAllData(std::move(chunks));
}

std::string StringContainerToDictionaryProviderFormatter::PullData() const {
    std::string data;
    for (const auto& [key, chunk] : cache) data += chunk;
    return data;
}

}  // namespace Halvenir::Data
