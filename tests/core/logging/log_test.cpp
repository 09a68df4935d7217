/*
 * Checks which messages reach the log, under default settings, category filters, broken
 * configurations, added outputs and concurrent patches. Filters come from the configuration node
 * that WithLoggerNode wraps, either at Boot or later through ApplyPatch. A message's categories
 * are derived from the signature of the function that logs it, which is why Motor sits in a
 * namespace of its own. The log member inherited from the fixture collects what got through.
 */
#include <thread>

#include "core/config/config_tools.h"
#include "core/logging/logger.h"
#include "core/support/core_test.h"

namespace Garage::Lift {

// Logging from here puts a message under Garage and the more specific Garage.Lift, which the
// filters name.
struct Motor {
    static void Say(std::string_view text, std::uint32_t priority) {
        Halvenir::Log::Warning(text, {.priority = priority});
    }
};

}  // namespace Garage::Lift

namespace {

using namespace Halvenir;
using testing::ElementsAre;
using LogTest = CoreTest;
using LogThreadsTest = CoreTest;

std::string WithLoggerNode(std::string_view members) {
    // Doubled braces are literal for fmt: the members land inside the node's object, and an empty
    // text gives {"...": {}}.
    return fmt::format(
        R"({{"Halvenir.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode, LoggerConfigurator": {{{0}}}}})",
        members);
}

TEST_F(LogTest, ByDefaultInfoIsNeitherShownNorBuilt) {
    Boot();
    // The message is passed as a function that throws when called, so a quiet run proves that a
    // hidden message is not built.
    Log::Info([]() -> std::string { throw std::logic_error("built in vain"); });
    Log::WarningFormat("{1} and {0}", 1, "two");
    // Without arguments the text is not treated as a format; a format whose index has no argument
    // is logged as it stands instead of throwing.
    Log::WarningFormat("bare {0}");
    Log::WarningFormat("faulty {1}", 1);
    EXPECT_FALSE(Log::CanDisplayLog(Log::Severity::Info));
    EXPECT_TRUE(log.Has("two and 1") && log.Has("bare {0}") && log.Has("faulty {1}"));
}

TEST_F(LogTest, TheMostSpecificCategoryDecidesAndAPatchCanChangeIt) {
    // Of the two Garage entries the first counts. It silences Garage, yet Garage.Lift overrides it
    // and lets priority 5 pass but not 4.
    Boot(WithLoggerNode(R"("customCategories": [{"category": "Garage", "logTypeFilter": 0},
                                                {"category": "Garage.Lift", "minimumPriority": 5},
                                                {"category": "Garage", "logTypeFilter": 7}])"));
    EXPECT_TRUE(log.Has("contains duplicate categories:\nGarage\nFirst"));
    Garage::Lift::Motor::Say("whisper", 4);
    Garage::Lift::Motor::Say("shout", 5);
    Log::Warning("elsewhere");
    EXPECT_FALSE(log.Has("whisper"));
    EXPECT_TRUE(log.Has("shout") && log.Has("elsewhere"));

    // The key "1" addresses the second array entry, Garage.Lift. Its minimum falls from 5 to 0, so
    // the same whisper with priority 4 now passes.
    Config::ConfigTools::ApplyPatch(WithLoggerNode(R"("customCategories": {"1": {"minimumPriority": 0}})"), false);
    Garage::Lift::Motor::Say("whisper", 4);
    EXPECT_TRUE(log.Has("whisper"));
}

TEST_F(LogTest, ABrokenConfigurationOrOutputNameLeavesItUsable) {
    // The backslash outside a string makes the text invalid, so Boot throws; logging has to work
    // regardless.
    EXPECT_ANY_THROW(Boot(R"({"a": \})"));
    Log::Error("still here");
    EXPECT_TRUE(log.Has("Corrupted config file"));
    ExpectError("still here");

    Boot(WithLoggerNode(R"("releaseBuildFilterSettings": {"outputType": "Halvenir.CoreService"})"));
    Log::Error("and here");
    ExpectError("and here");
}

TEST_F(LogTest, AnAddedConfigurationIsServedOnceUntilItIsRemoved) {
    Boot();
    const auto extra = std::make_shared<FilteredLogger::Config::DefaultOutputConfig>();
    Log::AddConfig(extra);
    // Adding the same configuration again brings a warning and no second output: "twice" arrives
    // once through the default output and once through extra.
    Log::AddConfig(extra);
    EXPECT_TRUE(log.Has("already loaded config"));
    Log::Error("twice");
    Log::RemoveConfig(*extra);
    Log::Error("once");
    EXPECT_THAT(log.TakeErrors(), ElementsAre("twice", "twice", "once"));
}

TEST_F(LogThreadsTest, OtherThreadsLogWhileTheNodeIsPatched) {
    Boot(WithLoggerNode(R"("releaseBuildFilterSettings": {"typeFilter": 6})"));
    constexpr std::size_t Messages = 2000;
    std::thread writer([] {
        for (std::size_t i = 0; i < Messages; ++i) Log::Error("busy");
    });
    for (int i = 0; i < 20; ++i) {
        // The filter alternates between 4 and 6, and errors pass under both, so a lost or doubled
        // message can come only from the patching itself.
        Config::ConfigTools::ApplyPatch(
            WithLoggerNode(fmt::format(R"("releaseBuildFilterSettings": {{"typeFilter": {0}}})", 4 + i % 2 * 2)),
            false);
    }
    // The count is complete only after the writer has finished.
    writer.join();
    EXPECT_EQ(log.TakeErrors().size(), Messages);
}

TEST(LogCategoriesTest, ComeFromEveryShapeOfSignature) {
    // The same function as different compilers spell it, with return types, template arguments,
    // lambdas, anonymous namespaces and coroutine frames that must not leak into the categories.
    for (const char* signature :
         {"void A::B::Run(int)", "static std::function<void(int)> A::B::Run()", "const char* A::B::Run() const",
          "T A::B<T>::Run() [with T = int]", "A::B::Run()::<lambda()>", "void A::{anonymous}::B::Run()",
          "void A::B::Run(A::B::Run()::_ZN1A1B3RunEv.Frame*)"}) {
        EXPECT_THAT(FilteredLogger::CategoriesOf(signature), ElementsAre("A", "A.B", "A.B.Run")) << signature;
    }
    // A class outside a namespace gives its own name alone, without the method.
    EXPECT_THAT(FilteredLogger::CategoriesOf("void GameManager::Start()"), ElementsAre("GameManager"));
}

}  // namespace
