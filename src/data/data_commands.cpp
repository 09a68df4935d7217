#include "data/data_commands.h"

#include "core/core.h"
#include "data/data.h"

namespace Halvenir::Data {

void DataCommands::Describe(engine::Type<DataCommands>& type) {
    type.Method("SetStringProperty", &DataCommands::SetStringProperty);
    type.Method("SetBoolProperty", &DataCommands::SetBoolProperty);
}

void DataCommands::SetStringProperty(const SetPropertyParam<std::string>& param) {
    Core::Data()->SetPropertyValue<std::string>(param.propertyKey, param.propertyValue);
}

void DataCommands::SetBoolProperty(const SetPropertyParam<bool>& param) {
    Core::Data()->SetPropertyValue<bool>(param.propertyKey, param.propertyValue);
}

}  // namespace Halvenir::Data
