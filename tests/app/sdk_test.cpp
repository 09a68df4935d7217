/*
 * Checks consent, video rewards, interstitials, remote values and logged events as a player would
 * meet them. Files in the data folder steer the game: a test writes `remote_values.json` or
 * `stand_ins.json` before a start and reads `events.jsonl` after it. Each test begins as a new
 * player, and becoming one again wipes the whole folder, so a file meant for the next start must
 * be written after that.
 */
#include "app/support/play.h"
#include "engine/platform/files.h"

namespace {

using namespace testing;

class PlayedSdkSlow : public PlayTest {
protected:
    PlayedSdkSlow() { BecomeNewPlayer(); }

    /// Nothing asks this player for a rating. `remoteValues` holds further members, each with a comma after it.
    void BecomeNewPlayer(const std::string& remoteValues = {}) const {
        std::filesystem::remove_all(data.Path());
        // The members given come first, which is why they bring their own comma; with none given
        // the object holds this one member.
        data.Write("remote_values.json", "{" + remoteValues + R"("SHOW_RATE_US": "FALSE"})");
    }

    /// Plays one run, then the script, and gives the last report.
    Report AfterARun(const std::string& script) const { return Play("settle; tap Play; drive idle;" + script).back(); }

    std::string Events() const { return engine::ReadFile(data.Path() / "events.jsonl").value_or(""); }

    /// What a new player has after one run and this way of claiming its reward.
    double BalanceAfter(const std::string& claim) const {
        BecomeNewPlayer();
        const Report report = AfterARun(claim + "; settle; report");
        // The way to the next run must be open again, or the balance might be read while an ad or
        // the end screen still shows.
        EXPECT_TRUE(report.Lists("controls", "Play")) << claim;
        return report["balance"];
    }
};

TEST_F(PlayedSdkSlow, OnlyTheFirstStartAsksForConsent) {
    const std::vector<Report> first = Play("wait 5; report; tap Accept; wait 10; report; crash");
    EXPECT_TRUE(first[0].Lists("controls", "Accept"));
    EXPECT_FALSE(first[1].Lists("controls", "Accept"));
    // The first start ended in a crash, so the answer must have been stored without a regular
    // quit.
    EXPECT_FALSE(Play("wait 10; report")[0].Lists("controls", "Accept"));
}

TEST_F(PlayedSdkSlow, OnlyAWatchedVideoDoublesTheReward) {
    const double plain = BalanceAfter("tap Claim");
    EXPECT_GT(plain, 0);
    // This line and the next differ only in how long the video runs before it is closed: one
    // second earns the plain reward, four seconds double it.
    EXPECT_EQ(BalanceAfter("tap ClaimDouble; wait 1; tap AdClose"), plain);
    EXPECT_EQ(BalanceAfter("tap ClaimDouble; wait 4; tap AdClose"), 2 * plain);
}

TEST_F(PlayedSdkSlow, AVideoThatFailsLeavesThePlainReward) {
    data.Write("stand_ins.json", R"({"rewarded": {"outcome": "FailsToShow"}})");
    // Must run before BalanceAfter, which becomes a new player and so deletes the file that makes
    // the video fail.
    const double balance = AfterARun("tap ClaimDouble; settle; report")["balance"];
    EXPECT_EQ(balance, BalanceAfter("tap Claim"));
}

TEST_F(PlayedSdkSlow, AVideoBuysAnUpgradeAndLevelsReachTheEventFile) {
    // Upgrades are offered from the second run on. With the reward forgone, only a video can pay for one.
    PlayARunAndForgoItsReward();
    const std::vector<Report> reports = Play("settle; report; tap UpgradeFuel; wait 4; tap AdClose; wait 2; report");
    EXPECT_EQ(reports[1]["upgrades/Fuel"], reports[0]["upgrades/Fuel"] + 1);
    // An unchanged balance shows that the video paid, not gold.
    EXPECT_EQ(reports[1]["balance"], reports[0]["balance"]);
    EXPECT_THAT(Events(), HasSubstr(R"("upgrade_name":"Fuel_2","upgrade_currency":"free")"));
    EXPECT_THAT(Events(), HasSubstr(R"("event":"level_start","parameters":{"level_id":1,"attempt":1})"));
    // The text stops at the opening quote of the result, so the way in which the run ended does
    // not matter.
    EXPECT_THAT(Events(), HasSubstr(R"("event":"level_end","parameters":{"level_id":1,"attempt":1,"result":")"));
}

TEST_F(PlayedSdkSlow, InterstitialsKeepTheirStartLevelAndTheirPace) {
    // The first case fails on the start level, the second on the pace, and the third meets both.
    // The second writes "2" and "3600" into the remote values.
    for (const auto& [startLevel, pace, isShown] : {std::tuple{3, 0, false}, {2, 3600, false}, {2, 0, true}}) {
        BecomeNewPlayer(
            fmt::format(R"("INTERSTITIALS_START_LEVEL": "{}", "INTERSTITIALS_MIN_TIME": "{}",)", startLevel, pace));
        EXPECT_EQ(AfterARun("tap Claim; wait 3; report; settle").Lists("controls", "AdClose"), isShown)
            << startLevel << ", " << pace;
    }
}

TEST_F(PlayedSdkSlow, RemoteValuesChangeTheRunningGameAndOutlastABadFile) {
    data.Write("remote_values.json", R"({"TIME_SCALE": "1.25"})");
    EXPECT_EQ(Play("settle; report")[0]["timeScale"], 1.25);
    // An empty file, then one cut off after the colon: neither parses, and the value of the
    // earlier start must hold.
    for (const char* file : {"", R"({"TIME_SCALE": )"}) {
        data.Write("remote_values.json", file);
        EXPECT_EQ(Play("settle; report")[0]["timeScale"], 1.25) << file;
    }
    std::filesystem::remove(data.Path() / "remote_values.json");
    EXPECT_EQ(Play("settle; report")[0]["timeScale"], 1.25);
}

TEST_F(PlayedSdkSlow, ARemoteDiffChangesTheRunningGame) {
    constexpr const char* InformationLine = "Core Config patched with remote diff";
    // A start without the diff comes first, to show that the line in the log is owed to the diff.
    // `Run` is used because `Play` does not hand back the log.
    EXPECT_THAT(Playtest("settle").Run().log, Not(HasSubstr(InformationLine)));
    data.Write("remote_values.json",
               R"({"CORE_CONFIG_DIFF": "{\"Halvenir.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode, )"
               R"(LoggerConfigurator\": {\"releaseBuildFilterSettings\": {\"typeFilter\": 7}}}"})");
    EXPECT_THAT(Playtest("settle").Run().log, HasSubstr(InformationLine));
}

}  // namespace
