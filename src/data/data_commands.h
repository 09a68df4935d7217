#pragma once

#include <string>

#include "core/events/event.h"

namespace Halvenir::Data {

/// The argument of a command that sets a property.
template <class T>
class SetPropertyParam : public Events::EventParameterComponent {
public:
    static void Describe(engine::Type<SetPropertyParam>& type) {
        type.template Base<Events::EventParameterComponent>();
        type.Field("propertyKey", &SetPropertyParam::propertyKey);
        type.Field("propertyValue", &SetPropertyParam::propertyValue);
    }

    std::string propertyKey;
    T propertyValue{};
};

/// Lets configurable events set properties of the default container.
class DataCommands {
public:
    static void Describe(engine::Type<DataCommands>& type);

    static void SetStringProperty(const SetPropertyParam<std::string>& param);
    static void SetBoolProperty(const SetPropertyParam<bool>& param);
};

}  // namespace Halvenir::Data
