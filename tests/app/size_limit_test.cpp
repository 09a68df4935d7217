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

}  // namespace
