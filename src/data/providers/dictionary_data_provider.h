#pragma once

#include <memory>
#include <string>

#include "data/providers/data_provider.h"
#include "data/providers/formatters.h"

namespace Halvenir::Data {

/// A provider over any store of texts under text keys. In the store a key has its profile and "#" before it.
class DictionaryDataProvider : public IDataProvider {
public:
    static constexpr char ProfileStringSeparator = '#';

    bool SetFormatterObject(const engine::Boxed& formatterObject) override;
    bool IsInitialized() const override { return isInitialized; }
    void Initialize(Access access, ResultCallback callback) override;
    void Deinitialize() override { isInitialized = false; }

    void LoadAll() final;
    void Load(const std::string& key) final;
    void SaveAll(ResultCallback callback) override;
    void SaveProperties(const Keys& keys, ResultCallback callback) override;
    void DeleteAll(ResultCallback callback) override;

protected:
    static std::string CreateProfileString(const std::string& key, const std::string& profile);

    /// These go by the provider's own profile and take keys without it.
    virtual Keys GetAllDataKeys() = 0;
    virtual void SetProfileString(const std::string& key, std::string value);
    virtual void DeleteProfileKeys(const Keys& keys);
    /// Called when a save or a deletion has made all its changes.
    virtual void Commit(ResultCallback callback) { PersistAll(std::move(callback)); }

    /// The store itself. An absent key reads as empty.
    virtual std::string GetString(const std::string& storeKey) const = 0;
    virtual void SetString(const std::string& storeKey, std::string value) = 0;
    virtual void DeleteKey(const std::string& storeKey) = 0;
    virtual void PersistAll(ResultCallback callback) = 0;

private:
    std::shared_ptr<IDictionaryProviderFormatter> formatter;
    bool isInitialized = false;
};

}  // namespace Halvenir::Data
