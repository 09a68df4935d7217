/*
 * Starts the game and the scripted player as processes of their own and judges them by exit
 * status, log and the files they leave behind. The tests cover a plain start and quit, the answers
 * to bad input, and a configuration patch that is stored by one start and takes effect in the
 * next. The starts within a test share one data folder, so in the last test their order matters.
 */
#include <csignal>

#include "app/support/play.h"
#include "engine/platform/files.h"

using testing::HasSubstr;
using testing::Not;

namespace {

using CommandLineSlow = PlayTest;

TEST_F(CommandLineSlow, TheGameStartsAndQuitsFromAnyFolder) {
    const Outcome outcome = Launch{"scrapline", {"--headless", "--frames", "10", "--data-dir", data.Path()}}.Run();
    EXPECT_EQ(outcome.status, 0);
    EXPECT_THAT(outcome.log, Not(HasSubstr("error")));

    // Either signal ends it as a quit does, not with the signal.
    for (const int signal : {SIGINT, SIGTERM}) {
        // No frame count is given here, so the signal is what ends the run.
        Launch launch{"scrapline", {"--headless", "--data-dir", data.Path()}};
        launch.signal = signal;
        launch.signalAfter = 1000;
        launch.waitsForOutput = false;
        EXPECT_EQ(launch.Run().status, 0) << signal;
    }
}

TEST_F(CommandLineSlow, BadInputGetsAClearAnswer) {
    // An ordinary file, so no data folder can be made below it and it cannot serve as the content
    // folder.
    data.Write("file", "");
    // A save that is a link to a file elsewhere, and one that cannot be read.
    data.Write("elsewhere.db", "kept");
    std::filesystem::create_directory(data.Path() / "linked");
    std::filesystem::create_symlink("../elsewhere.db", data.Path() / "linked/saves.db");
    data.Write("unreadable/saves.db", "kept");
    std::filesystem::permissions(data.Path() / "unreadable/saves.db", std::filesystem::perms::none);
    const std::tuple<Launch, int, const char*> cases[] = {
        {{"scrapline", {"--fly"}}, 2, "Unknown option \"--fly\""},
        {{"scrapline", {"--frames", "ten"}}, 2, "--frames takes a whole number"},
        {{"scrapline", {"--data-dir"}}, 2, "--data-dir needs a value"},
        {{"scrapline", {"--headless", "--data-dir", data.Path() / "file/below"}}, 1, "file/below"},
        {{"playtest"}, 2, "--data-dir is missing"},
        {Playtest("wait 1", {"--size", "wide"}), 2, "--size takes"},
        {Playtest("report", {"--content", data.Path() / "nowhere"}), 2, "nowhere is no folder"},
        {Playtest("report", {"--content", data.Path() / "file"}), 2, "file is no folder"},
        {Playtest("wait 1;dance"), 2, "line 2 (dance)"},
        {Playtest("wait -1"), 2, "no number"},
        {Playtest("tap Nothing 0.1"), 1, "the control Nothing did not come"},
        {Playtest("level 99"), 1, "there is no level 99: they are counted from 0 to"},
        {Playtest("special nowhere"), 1, "there is no level nowhere"},
        {PlaytestIn(data.Path() / "linked", "report", {}), 1, "linked/saves.db' is a symbolic link"},
        {PlaytestIn(data.Path() / "unreadable", "report", {}).WithFileModesHeld(), 1,
         "unreadable/saves.db' cannot be read: Permission denied"},
    };
    for (const auto& [launch, status, message] : cases) {
        const Outcome outcome = launch.Run();
        EXPECT_EQ(outcome.status, status) << message;
        EXPECT_THAT(outcome.log, HasSubstr(message));
    }
    // A refusal must also leave the player's files alone: the link is still a link, its target
    // keeps its bytes, and SQLite left no write-ahead log beside it.
    EXPECT_EQ(std::filesystem::read_symlink(data.Path() / "linked/saves.db"), "../elsewhere.db");
    EXPECT_EQ(engine::ReadFile(data.Path() / "elsewhere.db"), "kept");
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "linked/saves.db-wal"));
    // The size can be asked for without the right to read the file, and 4 is the length of "kept".
    EXPECT_EQ(std::filesystem::file_size(data.Path() / "unreadable/saves.db"), 4u);
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "unreadable/saves.db.unreadable-1"));
}

TEST_F(CommandLineSlow, AStoredPatchShowsTheServicesStartingInOrderUntilTheNextPatch) {
    constexpr const char* LoggerNode =
        "Halvenir.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode, LoggerConfigurator";
    const auto startWithDiff = [&](const std::string& diff) {
        // The patch sits inside a JSON string, so the quotes in the diff must come already
        // escaped. Doubled braces are how fmt writes single ones.
        data.Write("remote_values.json", fmt::format(R"({{"CORE_CONFIG_DIFF": "{}"}})", diff));
        const Outcome outcome = Launch{"scrapline", {"--headless", "--frames", "10", "--data-dir", data.Path()}}.Run();
        EXPECT_EQ(outcome.status, 0) << outcome.log;
        return outcome.log;
    };
    const std::string everything =
        fmt::format(R"({{\"{}\": {{\"releaseBuildFilterSettings\": {{\"typeFilter\": 7}}}}}})", LoggerNode);

    // The remote patch arrives once the services stand, so only the next start shows them.
    EXPECT_THAT(startWithDiff(everything), Not(HasSubstr("Initialize service of type")));
    // This start runs under the logger patch stored by the one before, and at the same time
    // receives a patch without it, which then replaces the stored one for the third start.
    const std::string log = startWithDiff(R"({\"unused\": 1})");
    // A missing service gives npos, the largest value, which could pass as the later of a pair;
    // the check inside reports it anyway.
    const auto position = [&](const std::string& service) {
        const std::size_t found = log.find("Initialize service of type '" + service + "'");
        EXPECT_NE(found, std::string::npos) << service;
        return found;
    };
    const char* order[] = {"Halvenir.FilteredLoggerConfigurator.LoggerConfiguratorService",
                           "Halvenir.Engine.FrameHookHostService",
                           "Halvenir.Data.DataService",
                           "Halvenir.Localization.LocalizationService",
                           "Halvenir.UI.UIService",
                           "Halvenir.ActivityService"};
    // Comparing neighbours is enough, since the order of the whole list follows from its five
    // pairs.
    for (std::size_t index = 1; index < std::size(order); ++index)
        EXPECT_LT(position(order[index - 1]), position(order[index])) << order[index];
    // The state service is held only to come before the activity service; its place among the
    // others is left open.
    EXPECT_LT(position("Halvenir.States.StateService"), position("Halvenir.ActivityService"));
    EXPECT_THAT(log, HasSubstr("'Core' initialization finished with success."));

    // That start's patch undid the logger's.
    EXPECT_THAT(startWithDiff(R"({\"unused\": 1})"), Not(HasSubstr("Initialize service of type")));
}

}  // namespace
