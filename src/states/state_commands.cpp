#include "states/state_commands.h"

#include "core/core.h"
#include "states/state_service.h"

namespace Halvenir::States {

void StateParam::Describe(engine::Type<StateParam>& type) {
    type.Base<EventParameterComponent>();
    type.Field("state", &StateParam::state);
}

void SubStateParam::Describe(engine::Type<SubStateParam>& type) {
    type.Base<EventParameterComponent>();
    type.Field("subState", &SubStateParam::subState);
}

void StateCommands::Describe(engine::Type<StateCommands>& type) {
    type.Method("SwitchState", &StateCommands::SwitchState);
    type.Method("EnterSubstate", &StateCommands::EnterSubstate);
}

void StateCommands::SwitchState(engine::Ref<StateParam> parameter) {
    if (const auto states = Core::States()) states->SwitchState(parameter->state);
}

void StateCommands::EnterSubstate(engine::Ref<SubStateParam> parameter) {
    if (const auto states = Core::States()) states->EnterSubstate(parameter->subState);
}

}  // namespace Halvenir::States
