#include "app/support/play.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

using SizeLimitSlow = PlayTest;

/// A limit on the size of files, as the system sets it for the game, is a full disk: told of, and never a kill.
TEST_F(SizeLimitSlow, IsAFullDiskAndNoKill) {
    const std::string playtest = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "playtest";
    const std::tuple<const char*, int, const char*> cases[] = {
        {"4096", 1, "saves.db' cannot be written: the disk is full"},
        {"20000", 0, "The saved data could not be written: the disk is full"},
    };
    for (const auto& [limit, status, message] : cases) {
        const TemporaryFolder folder;
        Launch launch = PlaytestIn(folder.Path(), "settle; tap Play; drive careful; claim; report", {});
        launch.arguments.insert(launch.arguments.begin(), {fmt::format("--fsize={}", limit), playtest});
        launch.program = "/usr/bin/prlimit";
        const Outcome outcome = launch.Run();
        EXPECT_EQ(outcome.status, status) << limit;
        EXPECT_THAT(outcome.log, HasSubstr(message)) << limit;
        // A first start that could not save has damaged nothing: the next one, with room, tells of nothing.
        const Outcome next = PlaytestIn(folder.Path(), "settle; wait 3", {}).Run();
        EXPECT_EQ(next.status, 0) << next.log;
        EXPECT_THAT(next.log, testing::Not(HasSubstr("the player was told"))) << limit;
        EXPECT_FALSE(fs::exists(folder.Path() / "saves.db.unreadable-1")) << limit;
    }
}

/// A start of a game that was played, refused under a limit too small for the header of the log that it would begin,
/// leaves the files as they were: the next start tells of nothing.
TEST_F(SizeLimitSlow, RefusingAPlayedGameLeavesItsFilesAsTheyWere) {
    const std::string playtest = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "playtest";
    Play("settle; tap Play; drive careful; claim");
    for (const char* limit : {"1", "31"}) {
        Launch launch = Playtest("settle");
        launch.arguments.insert(launch.arguments.begin(), {fmt::format("--fsize={}", limit), playtest});
        launch.program = "/usr/bin/prlimit";
        const Outcome refused = launch.Run();
        // The limit holds for the log of messages too, so the status alone tells of the refusal.
        EXPECT_EQ(refused.status, 1) << limit;
        EXPECT_FALSE(fs::exists(data.Path() / "saves.db-wal")) << limit;
    }
    const Outcome next = Playtest("settle; wait 3").Run();
    EXPECT_EQ(next.status, 0) << next.log;
    EXPECT_THAT(next.log, testing::Not(HasSubstr("the player was told")));
    EXPECT_FALSE(fs::exists(data.Path() / "saves.db.unreadable-1"));
}

/// With no room for one byte, not even the refusal can be written to a log that is a file: the start ends with its
/// status all the same.
TEST_F(SizeLimitSlow, WithNoRoomForALogLineStillEndsWithTheRefusalsStatus) {
    const fs::path programs = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    // The game, and the scripted player, which prints its own refusals.
    const std::pair<const char*, std::vector<std::string>> starts[] = {
        {"scrapline", {"--headless", "--frames", "5"}},
        {"playtest", {}},
    };
    for (const auto& [program, options] : starts) {
        for (const char* limit : {"0", "50"}) {
            const TemporaryFolder folder;
            Launch launch{"/usr/bin/prlimit",
                          {fmt::format("--fsize={}", limit), (programs / program).string(), "--data-dir",
                           folder.Path().string()}};
            launch.arguments.insert(launch.arguments.end(), options.begin(), options.end());
            const Outcome outcome = launch.Run();
            EXPECT_EQ(outcome.status, 1) << program << " " << limit;
            const std::size_t room = std::stoul(limit);
            const std::string prefix = fmt::format("{}: ", program);
            EXPECT_EQ(outcome.log.size(), room) << program << " " << limit;
            EXPECT_EQ(outcome.log.substr(0, prefix.size()), prefix.substr(0, room)) << program << " " << limit;
        }
    }
}

}  // namespace
