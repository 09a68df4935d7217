#pragma once

#include <memory>
#include <string>

#include "data/providers/data_provider.h"
#include "data/providers/formatters.h"
#include "engine/platform/key_value_store.h"

namespace Halvenir::Data {

/// A provider over any store of texts under text keys. In the store a key has its profile and "#" before it.
class DictionaryDataProvider : public IDataProvider {
public:
    static constexpr char ProfileStringSeparator = '#';

    bool SetFormatterObject(const engine::Boxed& formatterObject) override;
    bool IsInitialized() const override { return isInitialized; }
    void Initialize(Access access, ResultCallback callback) override;
    void Deinitialize() override { isInitialized = false; }

    std::optional<std::string> LoadAll() final;
    void Load(const std::string& key) final;
    void SaveAll(ResultCallback callback) override;
    void SaveProperties(const Keys& keys, ResultCallback callback) override;
    void DeleteAll(ResultCallback callback) override;

protected:
    static std::string CreateProfileString(const std::string& key, const std::string& profile);

    const IDictionaryProviderFormatter& Formatter() const { return *formatter; }

    /// These go by the provider's own profile and take keys without it.
    virtual Keys GetAllDataKeys() = 0;
    virtual void SetProfileString(const std::string& key, std::string value);
    virtual void DeleteProfileKeys(const Keys& keys);
    /// Called when a save or a deletion has made all its changes.
    virtual void Commit(ResultCallback callback) { PersistAll(std::move(callback)); }

    /// What is wrong with the list of the provider's keys, if anything. The keys that it gives then are those to dump.
    virtual std::optional<std::string> KeyListDamage() { return std::nullopt; }
    /// What is wrong with the value under a store key, if anything. No save stores a value that is not text, nor an
    /// empty one, so either means that something else has written there; an absent key is left to the formatter.
    std::optional<std::string> ValueDamage(const std::string& storeKey) const;

    /// The store itself. An absent key, and one that holds no text, reads as empty.
    virtual engine::StoredKind KindOf(const std::string& storeKey) const = 0;
    virtual std::string GetString(const std::string& storeKey) const = 0;
    virtual void SetString(const std::string& storeKey, std::string value) = 0;
    virtual void DeleteKey(const std::string& storeKey) = 0;
    virtual void PersistAll(ResultCallback callback) = 0;

private:
    std::shared_ptr<IDictionaryProviderFormatter> formatter;
    bool isInitialized = false;
};

}  // namespace Halvenir::Data
