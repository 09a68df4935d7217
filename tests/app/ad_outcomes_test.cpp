#include "app/support/play.h"
#include "engine/platform/files.h"

namespace {

using namespace testing;

/// A video asked for within the half second before the last one's outcome, by the same caller or another.
class PlayedAdOutcomesSlow : public PlayTest {
protected:
    PlayedAdOutcomesSlow() { data.Write("remote_values.json", R"({"SHOW_RATE_US": "FALSE"})"); }

    std::string Events() const { return engine::ReadFile(data.Path() / "events.jsonl").value_or(""); }
};

TEST_F(PlayedAdOutcomesSlow, TheSpecialLevelOpensForTheVideoWatchedAfterOneClosedEarly) {
    const Report report =
        Play(
            "settle; tap Map; tap Special; tap Play; tap AdClose; wait 0.2; tap Play; wait 4; tap AdClose; wait 2; "
            "report")
            .back();
    EXPECT_THAT(Events(),
                HasSubstr(R"("event":"Video_rewarded_completed","parameters":{"placement":"CHAPTER_SPECIAL_UNLOCK"})"));
    EXPECT_FALSE(report.Lists("windows", "LevelPopup")) << report.Line();
    EXPECT_TRUE(report.Lists("controls", "Play")) << report.Line();
}

TEST_F(PlayedAdOutcomesSlow, ACarGoesWithItsOwnVideoAndNotWithTheUpgradeVideoBefore) {
    // Upgrades are offered for a video from the second run on.
    Play("settle; tap Play; drive idle; report");
    // The first video's outcome comes half a second after its close, when the car's video has begun.
    const auto closeUpgradeThenUnlock = [&](double upgradeSeconds, std::string_view car, double carSeconds) {
        return Play(fmt::format("settle; tap UpgradeFuel; wait {}; tap AdClose; wait 0.1; tap Cars; tap {}; wait {}; "
                                "tap AdClose; wait 2; report",
                                upgradeSeconds, car, carSeconds))
            .back();
    };

    const Report watched = closeUpgradeThenUnlock(1, "Muscle", 4);
    EXPECT_EQ(watched.Text("car"), "Muscle(Clone)") << "Its video was watched to the end.";
    EXPECT_EQ(watched["upgrades/Fuel"], 1);

    const Report closed = closeUpgradeThenUnlock(4, "Pickup", 1);
    EXPECT_EQ(closed.Text("car"), "Muscle(Clone)") << "Its video was closed with the reward three seconds away.";
    EXPECT_EQ(closed["upgrades/Fuel"], 2);
    EXPECT_THAT(Events(), HasSubstr(R"("event":"Video_rewarded_completed","parameters":{"placement":"UPGRADE_STAT"})"));
}

TEST_F(PlayedAdOutcomesSlow, WhatWaitsOnAnotherVideosOutcomeTakesNoTapAndTakesOneAsSoonAsItCan) {
    // Upgrades are offered for a video from the second run on.
    Play("settle; tap Play; drive idle; report");
    // The outcome of a closed video comes about 0.7 s after its close.
    const auto reports = Play(
        "settle; tap UpgradeFuel; wait 1; tap AdClose; wait 0.4; report; wait 0.6; report;"
        "tap Cars; wait 1; tap Muscle; wait 1; tap AdClose; wait 0.4; report; wait 0.6; report");
    for (const auto& [waiting, ready, control] : {std::tuple{0, 1, "UpgradeHealth"}, {2, 3, "Pickup"}}) {
        EXPECT_FALSE(reports[waiting].Lists("controls", control)) << reports[waiting].Line();
        EXPECT_TRUE(reports[ready].Lists("controls", control)) << reports[ready].Line();
    }
}

}  // namespace
