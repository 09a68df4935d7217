#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "core/properties/smart_property.h"
#include "data/callbacks.h"

namespace Halvenir::Data {

/// A look at stored properties that leaves the live ones alone, such as at one side of a conflict.
class IReadonlyDataContainer {
public:
    virtual ~IReadonlyDataContainer() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Initialize(ResultCallback callback) = 0;

    /// A missing property is logged and gives the default. Throws `std::bad_cast` for one of another type.
    template <class T>
    T GetPropertyValue(const std::string& key, std::type_identity_t<T> defaultValue = {}) {
        const std::shared_ptr<ISmartProperty> property = LoadProperty(key);
        return property ? dynamic_cast<SmartProperty<T>&>(*property).Value() : defaultValue;
    }

protected:
    virtual std::shared_ptr<ISmartProperty> LoadProperty(const std::string& key) = 0;
};

}  // namespace Halvenir::Data
