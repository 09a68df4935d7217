#pragma once

#include <string_view>

#include "core/core.h"
#include "engine/support/engine_test.h"

/// The fixture of tests that need the framework. The core's types are registered; register those of higher layers and
/// of the test before `Boot`. Every registered service starts.
class CoreTest : public EngineTest {
protected:
    CoreTest();
    ~CoreTest() override;

    /// Starts the program with this text as its packaged configuration, and runs frames until the start-up has ended.
    void Boot(std::string_view configText = "{}");

    /// Quits in the normal way and starts again on the same folders. Only what is on disk survives.
    void RestartProgram();
};
