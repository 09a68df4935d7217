#pragma once

#include <unordered_map>

#include "data/containers/data_container.h"
#include "data/providers/formatters.h"

namespace Halvenir::Data {

/// Stores each property as a text of its own, under the property's key.
class DictionaryDataContainer final : public DataContainer {
public:
    std::optional<PropertyDataMap> TryLoadAll(const DecodingErrorHandler& handler) override;
    std::shared_ptr<PropertyData> TryLoad(const std::string& key) override;
    void SaveAll(PropertyDataMap properties, SaveTiming timing, SaveCallback callback) override;
    void SaveProperties(PropertyDataMap properties, SaveTiming timing, SaveCallback callback) override;
    void SaveProperty(const std::shared_ptr<PropertyData>& entry, SaveTiming timing, SaveCallback callback) override;
    void DeleteProperties(const Keys& keys, SaveTiming timing, ResultCallback callback) override;

private:
    using StoreStep = std::function<void(Snapshot snapshot, StringMap texts)>;

    std::string_view ClassName() const override { return "DictionaryDataContainer"; }
    bool TakeFormatter(const engine::Boxed& formatterObject) override;

    std::shared_ptr<PropertyData> DecodeEntry(const std::string& text, const DecodingErrorHandler& handler);
    /// Ends either in `store`, with the texts that are still the newest, or in the callback.
    void SerializeEach(PropertyDataMap properties, SaveTiming timing, SaveCallback callback, StoreStep store);
    bool HasNewerSnapshot(const std::string& key, Snapshot snapshot) const;

    std::shared_ptr<IDictionaryContainerFormatter> containerFormatter;
    /// For each key, the last snapshot that saved or deleted it without covering the whole container.
    std::unordered_map<std::string, Snapshot> partialSnapshots;
};

}  // namespace Halvenir::Data
