#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/properties/smart_property.h"
#include "engine/reflection/containers.h"

namespace Halvenir::Data {

/// A property with its place in the saved data. Only the property and its version are stored.
struct PropertyData {
    static void Describe(engine::Type<PropertyData>& type);

    /// The container that the property belongs to; empty for one that is never saved.
    const std::string& CurrentDataContainerKey() const {
        return requestDataContainerKey.empty() ? loadingDataContainerKey : requestDataContainerKey;
    }

    std::shared_ptr<ISmartProperty> property;
    /// How many of the property's converters have been applied.
    std::uint32_t version = 0;

    std::string key;
    /// Where the program or the configuration wants it; empty until either has said.
    std::string requestDataContainerKey;
    /// Where it is stored, or was created.
    std::string loadingDataContainerKey;
};

using PropertyDataMap = engine::OrderedMap<std::string, std::shared_ptr<PropertyData>>;

/// Turns a stored property of one format version into the next. A property's definition lists its converters in order.
class ISmartPropertyConverter {
public:
    virtual ~ISmartPropertyConverter() = default;

    virtual std::shared_ptr<ISmartProperty> ConvertSmartProperty(const std::shared_ptr<ISmartProperty>& property) = 0;
};

}  // namespace Halvenir::Data
