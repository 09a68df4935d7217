#include "core/support/core_test.h"

#include "core/config/config_tools.h"
#include "core/log.h"
#include "core/types.h"

namespace {

/// The core forgets these when the application ends, but a test may have used them without starting the core.
void ForgetStatics() {
    Halvenir::Log::Reset();
    Halvenir::Config::ConfigTools::ResetConfigCache();
}

}  // namespace

CoreTest::CoreTest() {
    Halvenir::RegisterCoreTypes();
    ForgetStatics();
}

CoreTest::~CoreTest() {
    Stop();
    ForgetStatics();
}

void CoreTest::Boot(std::string_view configText) {
    WriteContent(std::string(Halvenir::Config::ConfigTools::RelativeConfigPath), configText);
    RestartProgram();
}

void CoreTest::RestartProgram() {
    Restart();
    ForgetStatics();
    Core::InitializeAutomatically();
    EXPECT_TRUE(RunUntilOtherThreads([] { return !Core::IsInitializing(); })) << "The start-up did not end.";
}
