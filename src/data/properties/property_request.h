#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/properties/smart_property.h"

namespace Halvenir::Data {

/// Carries a typed request for a property through interfaces that cannot be templates.
struct PropertyRequest {
    std::string key;
    /// The class of the property that the caller expects.
    const std::type_info& type;
    /// Makes the property with its default value. Called only when the key is new.
    std::function<std::shared_ptr<ISmartProperty>()> create;

    template <class T>
    static PropertyRequest Of(std::string key, T defaultValue) {
        return {std::move(key), typeid(SmartProperty<T>),
                [value = std::move(defaultValue)] { return std::make_shared<SmartProperty<T>>(value); }};
    }
};

}  // namespace Halvenir::Data
