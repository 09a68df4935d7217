#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "data/providers/dictionary_data_provider.h"

namespace Halvenir::Data {

/// The start of the key of a provider's list, before its container's identifier.
inline constexpr std::string_view KeyListPrefix = "dict_formatter_meta_";

/// The keys that one provider holds, in the order in which they were added. That is also the order of the chunks.
class ProviderKeysCache {
public:
    static constexpr char Separator = ';';

    /// Takes the list as it is stored.
    explicit ProviderKeysCache(std::string_view text);
    /// A list of these keys that the next commit stores, in place of one that cannot be trusted.
    static ProviderKeysCache Replacing(const std::vector<std::string>& found);

    const std::vector<std::string>& Keys() const { return keys; }
    bool Contains(const std::string& key) const { return members.contains(key); }
    void AddNewKey(const std::string& key);
    void RemoveKeys(const std::vector<std::string>& keysToRemove);
    /// The list as it is to be stored, unless it is the same as when last asked.
    std::optional<std::string> TakeChangedText();

private:
    std::vector<std::string> keys;
    std::unordered_set<std::string> members;
    bool isKeysDirty = false;
};

/// A provider that shares its store with others, and so keeps a list of the keys that are its own.
class KeysStoringDictionaryDataProvider : public DictionaryDataProvider {
public:
    void IsProfileEmpty(const std::string& profile, EmptinessCallback callback) override;
    void DeleteProfileData(const std::string& profile, ResultCallback callback) override;
    bool CanStoreKey(const std::string& key) const override;

protected:
    Keys GetAllDataKeys() override { return KeysCache().Keys(); }
    std::optional<std::string> KeyListDamage() override;
    void SetProfileString(const std::string& key, std::string value) override;
    void DeleteProfileKeys(const Keys& keys) override;
    void Commit(ResultCallback callback) override;

    /// Every key of the store, whoever wrote it.
    virtual Keys GetStoreKeys() const = 0;

private:
    ProviderKeysCache& KeysCache();
    std::string KeyListKey(const std::string& profile) const;
    std::unordered_set<std::string> KeysOfOtherContainers() const;
    /// The keys of this profile that the formatter's layout writes, whether the list names them or not.
    Keys StoredOwnKeys() const;

    std::optional<ProviderKeysCache> providerKeysCache;
};

/// The provider over the engine's key-value store. A save is one transaction: it reaches the disk whole or not at all.
class KeystashDataProvider : public KeysStoringDictionaryDataProvider {
public:
    static constexpr std::string_view TypeName = "Halvenir.Data.KeystashDataProvider";

    bool IsAvailable() const override { return true; }
    void CanSave(ResultCallback callback) override { Notify(callback, true); }

protected:
    Keys GetStoreKeys() const override;
    engine::StoredKind KindOf(const std::string& storeKey) const override;
    std::string GetString(const std::string& storeKey) const override;
    void SetString(const std::string& storeKey, std::string value) override;
    void DeleteKey(const std::string& storeKey) override;
    void PersistAll(ResultCallback callback) override;
};

}  // namespace Halvenir::Data
