/*
 * Moves texts between a formatter and a key-value store that subclasses supply through virtual
 * calls. A load reads the listed keys under the current profile and hands their texts to the
 * formatter. A save deletes the keys that the formatter has queued, writes its texts and passes
 * the callback to Commit. A formatter has to be set before any of this, since loads and saves use
 * it directly.
 */
#include "data/providers/dictionary_data_provider.h"

#include <utility>

#include <fmt/core.h>

#include "core/exceptions.h"
#include "core/log.h"
#include "engine/reflection/type_of.h"

namespace Halvenir::Data {

bool DictionaryDataProvider::SetFormatterObject(const engine::Boxed& formatterObject) {
    formatter = formatterObject.As<IDictionaryProviderFormatter>();
    if (!formatter) {
        Exceptions::Throw(std::invalid_argument(
            "Invalid formatter type. Formatter has to implement IDictionaryProviderFormatter interface"));
    }
    return formatter != nullptr;
}

void DictionaryDataProvider::Initialize(Access, ResultCallback callback) {
    Log::InfoFormat("Initialize Dictionary Data Provider with identifier '{0}' and profile '{1}'", DataIdentifier(),
                    ProfileIdentifier());
    isInitialized = true;
    Notify(callback, true);
}

std::optional<std::string> DictionaryDataProvider::LoadAll() {
    std::optional<std::string> damage = KeyListDamage();
    StringMap data;
    for (const std::string& key : GetAllDataKeys()) {
        const std::string storeKey = CreateProfileString(key, ProfileIdentifier());
        // The first damage found is the one reported, the key list's before any value's. The loop
        // still goes on, so the formatter receives every listed key.
        if (!damage) damage = ValueDamage(storeKey);
        data[key] = GetString(storeKey);
    }
    formatter->SetAllData(std::move(data));
    return damage;
}

void DictionaryDataProvider::Load(const std::string& key) {
    // An empty text in the formatter would be stored by the next full save, and could never be decoded.
    std::string value = GetString(CreateProfileString(key, ProfileIdentifier()));
    if (!value.empty()) formatter->SetData(key, std::move(value));
}

void DictionaryDataProvider::SaveAll(ResultCallback callback) {
    // Taking the queue also empties it, so the next save does not delete the same keys again.
    DeleteProfileKeys(std::exchange(formatter->KeysToRemove(), {}));
    for (const auto& [key, value] : formatter->GetAllData()) SetProfileString(key, value);
    Commit(std::move(callback));
}

void DictionaryDataProvider::SaveProperties(const Keys& keys, ResultCallback callback) {
    DeleteProfileKeys(std::exchange(formatter->KeysToRemove(), {}));
    for (const std::string& key : keys) SetProfileString(key, formatter->GetData(key));
    Commit(std::move(callback));
}

void DictionaryDataProvider::DeleteAll(ResultCallback callback) {
    formatter->SetAllData({});
    // SetAllData has just queued every cached key for removal. The provider's own key list
    // replaces that queue here, as it may also name keys that were never loaded.
    formatter->KeysToRemove().clear();
    DeleteProfileKeys(GetAllDataKeys());
    Commit(std::move(callback));
}

std::optional<std::string> DictionaryDataProvider::ValueDamage(const std::string& storeKey) const {
    const auto describe = [&](std::string_view what) {
        return fmt::format("The stored value '{0}' is {1}, which no save writes.", storeKey, what);
    };
    // An absent key and a value that is not text read as empty too, so only the kind tells them
    // from a stored empty text.
    switch (KindOf(storeKey)) {
        case engine::StoredKind::Nothing: return std::nullopt;
        case engine::StoredKind::String:
            if (!GetString(storeKey).empty()) return std::nullopt;
            return describe("an empty text");
        case engine::StoredKind::Int: return describe("an integer");
        // The store reads a null as a float.
        case engine::StoredKind::Float: return describe("a float or null");
    }
    return describe("of an unknown kind");
}

std::string DictionaryDataProvider::CreateProfileString(const std::string& key, const std::string& profile) {
    // Key "gold" of profile "p1" becomes "p1#gold"; without a profile it stays "gold".
    return profile.empty() ? key : profile + ProfileStringSeparator + key;
}

void DictionaryDataProvider::SetProfileString(const std::string& key, std::string value) {
    SetString(CreateProfileString(key, ProfileIdentifier()), std::move(value));
}

void DictionaryDataProvider::DeleteProfileKeys(const Keys& keys) {
    for (const std::string& key : keys) DeleteKey(CreateProfileString(key, ProfileIdentifier()));
}

}  // namespace Halvenir::Data
