/*
 * Plays levels through the scripted player and judges each drive by its reports. One test climbs
 * the main list on a single data folder that carries progress from run to run, and replays each
 * won level with an idle player on a copy of the folder taken before that win. The other drives
 * each level in three tempers, at several seeds and frame rates.
 */
#include <map>

#include "app/support/play.h"

namespace {

namespace fs = std::filesystem;

/// Makes the folder `to` hold what `from` holds.
void CopyFolder(const fs::path& from, const fs::path& to) {
    // The same target is filled again each round after a game has written to it, so leftovers
    // would mix into the copy or make it fail.
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

/// The whole main list, played from an empty data folder.
class CampaignSlow : public PlayTest {};

TEST_F(CampaignSlow, ACarefulPlayerWinsEveryLevelWithinSixRunsAndAnIdleOneLosesMostOfThem) {
    constexpr int MostRuns = 6;
    const TemporaryFolder before;
    std::map<int, int> runs;
    int idleWins = 0;
    for (bool isLast = false; !isLast;) {
        CopyFolder(data.Path(), before.Path());
        const auto reports = Play("settle; report; tap Play; drive careful; report; claim; shop");
        const Report& start = reports[0];
        const Report& end = reports[1];
        const int level = static_cast<int>(start["level"]);
        // A level's count starts at zero, so its seventh run fails here, which also ends a loop
        // that never wins.
        ASSERT_LE(++runs[level], MostRuns) << "level " << level;
        EXPECT_EQ(end["teleports"], 0) << "level " << level;
        if (end.Text("endReason") != "Win") continue;

        // The same level at the same upgrades, as the careful run found them.
        const auto idle = PlayIn(before.Path(), "settle; report; tap Play; drive idle; report");
        ASSERT_EQ(idle[0]["level"], level);
        for (const char* upgrade : {"upgrades/Fuel", "upgrades/Health", "upgrades/GoldMult"}) {
            ASSERT_EQ(idle[0][upgrade], start[upgrade]) << upgrade;
        }
        idleWins += idle[1].Text("endReason") == "Win" ? 1 : 0;
        isLast = level == static_cast<int>(start["levelCount"]) - 1;
    }
    // The map holds one entry per level, however many runs it took: with 13 levels, 6 idle wins
    // pass (12) and 7 fail (14).
    EXPECT_LE(2 * idleWins, std::ssize(runs));
}

/// A seed and a frame rate.
class EveryLevelSlow : public PlayTest, public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(EveryLevelSlow, EndsEachDriveWithEveryCarOnTheRoad) {
    const auto [seed, fps] = GetParam();
    for (const std::string& level : LevelCommands()) {
        std::string script = "settle;";
        for (const char* temper : {"careful", "reckless", "idle"}) {
            script += fmt::format("{}; settle; tap Play; drive {}; report; claim;", level, temper);
        }
        const auto reports = Play(script, {"--seed", std::to_string(seed), "--fps", std::to_string(fps)});
        ASSERT_EQ(reports.size(), 3) << level;
        for (const Report& end : reports) {
            EXPECT_NE(end.Text("endReason"), "None") << level;
            EXPECT_EQ(end["fallen"], 0) << level;
        }
        // The reports follow the order of the tempers, so this one is the careful drive.
        EXPECT_EQ(reports[0]["teleports"], 0) << level;
    }
}

INSTANTIATE_TEST_SUITE_P(Paces, EveryLevelSlow,
                         testing::Combine(testing::ValuesIn(IsSanitized ? std::vector{1} : std::vector{1, 7}),
                                          testing::Values(30, 60)));

}  // namespace
