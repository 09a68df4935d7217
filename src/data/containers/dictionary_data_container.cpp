#include "data/containers/dictionary_data_container.h"

#include <algorithm>

#include <fmt/core.h>

#include "core/exceptions.h"

namespace Halvenir::Data {

std::optional<PropertyDataMap> DictionaryDataContainer::TryLoadAll(const DecodingErrorHandler& handler) {
    if (const std::optional<std::string> damage = provider->LoadAll()) {
        std::string texts;
        for (const auto& [key, text] : containerFormatter->PullAllData()) texts += text + '\n';
        ReportUndecodable(*damage, std::move(texts), handler);
        return std::nullopt;
    }
    PropertyDataMap properties;
    bool areAllDecoded = true;
    for (const auto& [key, text] : containerFormatter->PullAllData()) {
        properties[key] = DecodeEntry(text, handler);
        if (!properties[key]) areAllDecoded = false;
    }
    if (!areAllDecoded) return std::nullopt;
    return properties;
}

std::shared_ptr<PropertyData> DictionaryDataContainer::TryLoad(const std::string& key) {
    provider->Load(key);
    return DecodeEntry(containerFormatter->PullData(key), {});
}

void DictionaryDataContainer::SaveAll(PropertyDataMap properties, SaveTiming timing, SaveCallback callback) {
    SerializeEach(std::move(properties), timing, callback, [this, callback](Snapshot snapshot, StringMap texts) {
        for (const auto& [key, text] : containerFormatter->PullAllData()) {
            if (HasNewerSnapshot(key, snapshot)) texts[key] = text;
        }
        containerFormatter->PushAllData(std::move(texts));
        StoreWhole(snapshot, callback);
    });
}

void DictionaryDataContainer::SaveProperties(PropertyDataMap properties, SaveTiming timing, SaveCallback callback) {
    SerializeEach(std::move(properties), timing, callback, [this, callback](Snapshot snapshot, const StringMap& texts) {
        Keys keys;
        for (const auto& [key, text] : texts) {
            keys.push_back(key);
            partialSnapshots[key] = snapshot;
        }
        containerFormatter->PushSelectedData(texts);
        provider->SaveProperties(keys, OnWritten(callback));
    });
}

void DictionaryDataContainer::SaveProperty(const std::shared_ptr<PropertyData>& entry, SaveTiming timing,
                                           SaveCallback callback) {
    DataContainer::SaveProperty(entry, timing, [callback](bool hasSucceeded, const std::string& error) {
        Notify(callback, hasSucceeded, error == ProviderSaveError ? "Data provider failed to save property." : error);
    });
}

void DictionaryDataContainer::DeleteProperties(const Keys& keys, SaveTiming, ResultCallback callback) {
    const StringMap& stored = containerFormatter->PullAllData();
    if (!std::ranges::all_of(keys, [&](const auto& key) { return stored.Contains(key); })) {
        return Notify(callback, false);
    }
    const Snapshot snapshot = NextSnapshot();
    for (const std::string& key : keys) {
        containerFormatter->DeleteKey(key);
        partialSnapshots[key] = snapshot;
    }
    provider->SaveAll(OnWritten(WithoutError(std::move(callback))));
}

bool DictionaryDataContainer::TakeFormatter(const engine::Boxed& formatterObject) {
    containerFormatter = formatterObject.As<IDictionaryContainerFormatter>();
    if (!containerFormatter) {
        Exceptions::Throw(std::invalid_argument(
            fmt::format("Invalid Formatter type '{0}'. Formatter is required to implement IDictionaryFormatter "
                        "interface. Possible invalid remote config manipulation.",
                        formatterTypeName)));
    }
    return containerFormatter != nullptr;
}

std::shared_ptr<PropertyData> DictionaryDataContainer::DecodeEntry(const std::string& text,
                                                                   const DecodingErrorHandler& handler) {
    const auto validate = [](const engine::Boxed& result) { RequireProperty(result.As<PropertyData>().get()); };
    return TryDeserialize(engine::TypeOf<PropertyData>(), text, validate, handler).As<PropertyData>();
}

void DictionaryDataContainer::SerializeEach(PropertyDataMap properties, SaveTiming timing, SaveCallback callback,
                                            StoreStep store) {
    for (const auto& [key, entry] : properties) {
        if (provider->CanStoreKey(key)) continue;
        return Notify(callback, false, fmt::format("Save failed because the key '{0}' cannot be stored.", key));
    }

    const Snapshot snapshot = NextSnapshot();
    const auto texts = std::make_shared<StringMap>();
    const std::size_t count = properties.size();
    auto serialize = [this, timing, texts, properties = std::move(properties)](std::size_t index, ResultCallback next) {
        const auto& [key, entry] = std::to_address(properties.begin())[index];
        TrySerialize(engine::ValueOf(*entry), timing, [texts, key, next](std::optional<std::string> text) {
            if (text) (*texts)[key] = std::move(*text);
            next(text.has_value());
        });
    };
    RunInSequence(count, std::move(serialize), [this, snapshot, texts, callback, store](bool hasSucceeded) {
        if (!hasSucceeded) return Notify(callback, false, SerializerError);
        if (ReportIfSuperseded(snapshot, callback)) return;
        StringMap newest;
        for (auto& [key, text] : *texts) {
            if (!HasNewerSnapshot(key, snapshot)) newest[key] = std::move(text);
        }
        store(snapshot, std::move(newest));
    });
}

bool DictionaryDataContainer::HasNewerSnapshot(const std::string& key, Snapshot snapshot) const {
    const auto found = partialSnapshots.find(key);
    return found != partialSnapshots.end() && found->second > snapshot;
}

}  // namespace Halvenir::Data
