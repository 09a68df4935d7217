/*
 * Gives tests the state types, registered before they boot, and the running state machine.
 */
#pragma once

#include "core/support/core_test.h"
#include "states/state_service.h"
#include "states/types.h"

/// The fixture of tests that need the state machine.
class StatesTest : public CoreTest {
protected:
    StatesTest() { Halvenir::States::RegisterStatesTypes(); }

    static Halvenir::States::IStateService& Machine() { return *Core::States(); }
    static std::string ActiveState() { return Machine().Active()->Identifier(); }

    // Call it after starting a switch; a timeout ends this helper, not the test that calls it.
    void FinishSwitch() {
        ASSERT_TRUE(RunUntil([] { return !Machine().IsSwitchingState(); }));
    }
};
