#include "data/containers/string_serialized_data_container.h"

#include <algorithm>

#include <fmt/core.h>

#include "core/exceptions.h"
#include "data/providers/formatters.h"

namespace Halvenir::Data {

std::optional<PropertyDataMap> StringSerializedDataContainer::TryLoadAll(const DecodingErrorHandler& handler) {
    if (!Load(handler)) return std::nullopt;
    return cache;
}

std::shared_ptr<PropertyData> StringSerializedDataContainer::TryLoad(const std::string& key) {
    const auto* entry = EnsureLoaded() ? cache.Find(key) : nullptr;
    return entry ? *entry : nullptr;
}

void StringSerializedDataContainer::SaveAll(PropertyDataMap properties, SaveTiming timing, SaveCallback callback) {
    cache = std::move(properties);
    SaveCache(timing, std::move(callback));
}

void StringSerializedDataContainer::SaveProperties(PropertyDataMap properties, SaveTiming timing,
                                                   SaveCallback callback) {
    if (!EnsureLoaded()) return Notify(callback, false, "Save failed because the stored data could not be loaded.");
    for (const auto& [key, entry] : properties) cache[key] = entry;
    SaveCache(timing, std::move(callback));
}

void StringSerializedDataContainer::DeleteProperties(const Keys& keys, SaveTiming timing, ResultCallback callback) {
    if (!EnsureLoaded() || !std::ranges::all_of(keys, [&](const auto& key) { return cache.Contains(key); })) {
        return Notify(callback, false);
    }
    for (const std::string& key : keys) cache.Remove(key);
    SaveCache(timing, WithoutError(std::move(callback)));
}

void StringSerializedDataContainer::DeleteAll(ResultCallback callback) {
    cache.clear();
    DataContainer::DeleteAll(std::move(callback));
}

bool StringSerializedDataContainer::TakeFormatter(const engine::Boxed& formatterObject) {
    formatter = formatterObject.As<IStringContainerFormatter>();
    if (!formatter) {
        Exceptions::Throw(std::invalid_argument(
            fmt::format("Invalid Formatter type '{0}'. Possible invalid config manipulation.", formatterTypeName)));
    }
    return formatter != nullptr;
}

bool StringSerializedDataContainer::Load(const DecodingErrorHandler& handler) {
    cache.clear();
    std::optional<std::string> damage = provider->LoadAll();
    const std::string text = formatter->PullData();
    if (!damage) damage = formatter->PulledDamage();
    if (damage) {
        ReportUndecodable(*damage, text, handler);
        return false;
    }
    if (text.empty()) return true;

    const auto validate = [](const engine::Boxed& result) {
        const auto properties = result.As<PropertyDataMap>();
        if (!properties) throw std::runtime_error("The stored data holds no properties.");
        for (const auto& [key, entry] : *properties) RequireProperty(entry.get());
    };
    const auto loaded = TryDeserialize(engine::TypeOf<PropertyDataMap>(), text, validate, handler);
    if (loaded) cache = std::move(*loaded.As<PropertyDataMap>());
    return static_cast<bool>(loaded);
}

bool StringSerializedDataContainer::EnsureLoaded() {
    // While a save is on its way the store is behind the cache, even behind an empty one.
    return !cache.empty() || IsSerializing() || Load({});
}

void StringSerializedDataContainer::SaveCache(SaveTiming timing, SaveCallback callback) {
    // The identifier is a part of each chunk's key.
    if (!provider->CanStoreKey(provider->DataIdentifier())) return Notify(callback, false, ProviderSaveError);

    const Snapshot snapshot = NextSnapshot();
    TrySerialize(engine::ValueOf(cache), timing, [this, snapshot, callback](std::optional<std::string> text) {
        if (!text) return Notify(callback, false, SerializerError);
        if (ReportIfSuperseded(snapshot, callback)) return;
        formatter->PushData(*text, provider->DataIdentifier());
        StoreWhole(snapshot, callback);
    });
}

}  // namespace Halvenir::Data
