#pragma once

#include "data/containers/data_container.h"

namespace Halvenir::Data {

class IStringContainerFormatter;

/// Stores all its properties as one text, so that every save, even of one property, rewrites them all.
class StringSerializedDataContainer final : public DataContainer {
public:
    std::optional<PropertyDataMap> TryLoadAll(const DecodingErrorHandler& handler) override;
    std::shared_ptr<PropertyData> TryLoad(const std::string& key) override;
    void SaveAll(PropertyDataMap properties, SaveTiming timing, SaveCallback callback) override;
    void SaveProperties(PropertyDataMap properties, SaveTiming timing, SaveCallback callback) override;
    void DeleteProperties(const Keys& keys, SaveTiming timing, ResultCallback callback) override;
    void DeleteAll(ResultCallback callback) override;

private:
    std::string_view ClassName() const override { return "StringSerializedDataContainer"; }
    bool TakeFormatter(const engine::Boxed& formatterObject) override;

    bool Load(const DecodingErrorHandler& handler);
    bool EnsureLoaded();
    void SaveCache(SaveTiming timing, SaveCallback callback);

    std::shared_ptr<IStringContainerFormatter> formatter;
    /// What the latest snapshot was taken of, stored or not. So a later snapshot never lacks what an earlier one had.
    PropertyDataMap cache;
};

}  // namespace Halvenir::Data
