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
    }
}

/// With no room for one byte, not even the refusal can be written to a log that is a file: the start ends with its
/// status all the same.
TEST_F(SizeLimitSlow, WithNoRoomForALogLineStillEndsWithTheRefusalsStatus) {
    const fs::path scrapline = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "scrapline";
    for (const char* limit : {"0", "50"}) {
        const TemporaryFolder folder;
        const Launch launch{"/usr/bin/prlimit",
                            {fmt::format("--fsize={}", limit), scrapline.string(), "--headless", "--data-dir",
                             folder.Path().string(), "--frames", "5"}};
        const Outcome outcome = launch.Run();
        EXPECT_EQ(outcome.status, 1) << limit;
        const std::size_t room = std::stoul(limit);
        EXPECT_EQ(outcome.log.size(), room) << limit;
        EXPECT_EQ(outcome.log.substr(0, 11), std::string("scrapline: ").substr(0, room)) << limit;
    }
}

}  // namespace
