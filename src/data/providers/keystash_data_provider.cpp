#include "data/providers/keystash_data_provider.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/platform/key_value_store.h"

namespace Halvenir::Data {

ProviderKeysCache::ProviderKeysCache(std::string_view text) {
    for (std::size_t start = 0; !text.empty() && start <= text.size();) {
        const std::size_t end = std::min(text.find(Separator, start), text.size());
        AddNewKey(std::string(text.substr(start, end - start)));
        start = end + 1;
    }
    isKeysDirty = false;
}

ProviderKeysCache ProviderKeysCache::Replacing(const std::vector<std::string>& found) {
    ProviderKeysCache cache{std::string_view()};
    for (const std::string& key : found) cache.AddNewKey(key);
    cache.isKeysDirty = true;
    return cache;
}

void ProviderKeysCache::AddNewKey(const std::string& key) {
    if (!members.insert(key).second) return;
    keys.push_back(key);
    isKeysDirty = true;
}

void ProviderKeysCache::RemoveKeys(const std::vector<std::string>& keysToRemove) {
    for (const std::string& key : keysToRemove) members.erase(key);
    if (std::erase_if(keys, [&](const std::string& key) { return !members.contains(key); }) > 0) isKeysDirty = true;
}

std::optional<std::string> ProviderKeysCache::TakeChangedText() {
    if (!std::exchange(isKeysDirty, false)) return std::nullopt;
    return fmt::to_string(fmt::join(keys, std::string_view(&Separator, 1)));
}

void KeysStoringDictionaryDataProvider::IsProfileEmpty(const std::string& profile, EmptinessCallback callback) {
    Notify(callback, true, GetString(KeyListKey(profile)).empty());
}

void KeysStoringDictionaryDataProvider::DeleteProfileData(const std::string& profile, ResultCallback callback) {
    if (profile == ProfileIdentifier()) return DeleteAll(std::move(callback));
    const ProviderKeysCache list(GetString(KeyListKey(profile)));
    for (const std::string& key : list.Keys()) DeleteKey(CreateProfileString(key, profile));
    DeleteKey(KeyListKey(profile));
    PersistAll(std::move(callback));
}

bool KeysStoringDictionaryDataProvider::CanStoreKey(const std::string& key) const {
    return key.find(ProviderKeysCache::Separator) == std::string::npos;
}

void KeysStoringDictionaryDataProvider::SetProfileString(const std::string& key, std::string value) {
    KeysCache().AddNewKey(key);
    DictionaryDataProvider::SetProfileString(key, std::move(value));
}

void KeysStoringDictionaryDataProvider::DeleteProfileKeys(const Keys& keys) {
    if (keys.empty()) return;
    KeysCache().RemoveKeys(keys);

    // A property that moved between two per-key containers has the same store key in both. A key of this layout's own
    // is this container's alone, whatever another list names: a list whose name was damaged may name anything.
    const std::unordered_set<std::string> taken = KeysOfOtherContainers();
    Keys unused = keys;
    std::erase_if(unused, [&](const std::string& key) {
        return taken.contains(key) && !Formatter().IsOwnKey(key, DataIdentifier());
    });
    DictionaryDataProvider::DeleteProfileKeys(unused);
}

void KeysStoringDictionaryDataProvider::Commit(ResultCallback callback) {
    if (std::optional<std::string> list = KeysCache().TakeChangedText()) {
        if (list->empty()) {
            DeleteKey(KeyListKey(ProfileIdentifier()));
        } else {
            SetString(KeyListKey(ProfileIdentifier()), std::move(*list));
        }
    }
    PersistAll(std::move(callback));
}

// The list and its keys are written in one transaction, so any key that one names and the store lacks, and any key of
// the layout that none names, means that something else has written there. Taking that for an empty container would
// let the next save write over what is stored.
std::optional<std::string> KeysStoringDictionaryDataProvider::KeyListDamage() {
    const std::string listKey = KeyListKey(ProfileIdentifier());
    if (std::optional<std::string> damage = ValueDamage(listKey)) return damage;
    const ProviderKeysCache list(GetString(listKey));
    for (const std::string& key : list.Keys()) {
        if (KindOf(CreateProfileString(key, ProfileIdentifier())) != engine::StoredKind::Nothing) continue;
        return fmt::format("The key list '{0}' names '{1}', which is not stored.", listKey, key);
    }
    for (const std::string& key : StoredOwnKeys()) {
        if (list.Contains(key)) continue;
        return fmt::format("The stored value '{0}' is named by no key list.",
                           CreateProfileString(key, ProfileIdentifier()));
    }
    return std::nullopt;
}

ProviderKeysCache& KeysStoringDictionaryDataProvider::KeysCache() {
    if (providerKeysCache) return *providerKeysCache;
    // A list that cannot be trusted gives way to the keys of the layout that are stored: a dump then holds what they
    // hold, and the next commit, which only a reset can reach, deletes them and the list.
    if (KeyListDamage()) return providerKeysCache.emplace(ProviderKeysCache::Replacing(StoredOwnKeys()));
    return providerKeysCache.emplace(GetString(KeyListKey(ProfileIdentifier())));
}

std::string KeysStoringDictionaryDataProvider::KeyListKey(const std::string& profile) const {
    return CreateProfileString(std::string(KeyListPrefix) + DataIdentifier(), profile);
}

std::unordered_set<std::string> KeysStoringDictionaryDataProvider::KeysOfOtherContainers() const {
    const std::string prefix = CreateProfileString(std::string(KeyListPrefix), ProfileIdentifier());
    std::unordered_set<std::string> keys;
    for (const std::string& storeKey : GetStoreKeys()) {
        if (!storeKey.starts_with(prefix) || storeKey == KeyListKey(ProfileIdentifier())) continue;
        const ProviderKeysCache list(GetString(storeKey));
        keys.insert(list.Keys().begin(), list.Keys().end());
    }
    return keys;
}

IDataProvider::Keys KeysStoringDictionaryDataProvider::StoredOwnKeys() const {
    const std::string prefix = CreateProfileString(std::string(), ProfileIdentifier());
    Keys keys;
    for (const std::string& storeKey : GetStoreKeys()) {
        if (!storeKey.starts_with(prefix)) continue;
        std::string key = storeKey.substr(prefix.size());
        if (Formatter().IsOwnKey(key, DataIdentifier())) keys.push_back(std::move(key));
    }
    // Keys that differ only in a number at their end sort by it once the shorter go first.
    std::ranges::sort(keys, [](const std::string& left, const std::string& right) {
        return std::pair(left.size(), std::string_view(left)) < std::pair(right.size(), std::string_view(right));
    });
    return keys;
}

IDataProvider::Keys KeystashDataProvider::GetStoreKeys() const {
    return engine::KeyValueStore::Keys();
}

engine::StoredKind KeystashDataProvider::KindOf(const std::string& storeKey) const {
    return engine::KeyValueStore::KindOf(storeKey);
}

std::string KeystashDataProvider::GetString(const std::string& storeKey) const {
    return engine::KeyValueStore::GetString(storeKey);
}

void KeystashDataProvider::SetString(const std::string& storeKey, std::string value) {
    engine::KeyValueStore::SetString(storeKey, std::move(value));
}

void KeystashDataProvider::DeleteKey(const std::string& storeKey) {
    engine::KeyValueStore::DeleteKey(storeKey);
}

void KeystashDataProvider::PersistAll(ResultCallback callback) {
    Notify(callback, engine::KeyValueStore::Flush());
}

}  // namespace Halvenir::Data
