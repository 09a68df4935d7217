#pragma once

#include <string>

#include "core/events/event.h"

namespace Halvenir::States {

struct StateParam : Events::EventParameterComponent {
    static void Describe(engine::Type<StateParam>& type);

    std::string state;
};

struct SubStateParam : Events::EventParameterComponent {
    static void Describe(engine::Type<SubStateParam>& type);

    std::string subState;
};

/// What configurable events can ask of the state service.
class StateCommands {
public:
    static void Describe(engine::Type<StateCommands>& type);

    static void SwitchState(engine::Ref<StateParam> parameter);
    static void EnterSubstate(engine::Ref<SubStateParam> parameter);
};

}  // namespace Halvenir::States
