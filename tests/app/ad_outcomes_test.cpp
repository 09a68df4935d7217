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
    PlayARunAndForgoItsReward();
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
    PlayARunAndForgoItsReward();
    // The outcome of a closed video comes about 0.7 s after its close.
    const auto reports = Play(
        "settle; tap UpgradeFuel; wait 1; tap AdClose; wait 0.4; report; wait 0.6; report;"
        "tap Cars; wait 1; tap Muscle; wait 1; tap AdClose; wait 0.4; report; wait 0.6; report");
    for (const auto& [waiting, ready, control] : {std::tuple{0, 1, "UpgradeHealth"}, {2, 3, "Pickup"}}) {
        EXPECT_FALSE(reports[waiting].Lists("controls", control)) << reports[waiting].Line();
        EXPECT_TRUE(reports[ready].Lists("controls", control)) << reports[ready].Line();
    }
}

TEST_F(PlayedAdOutcomesSlow, AnOfferThatTurnsFromAPriceIntoAVideoTakesNoTapMeantForThePrice) {
    // One won run pays for one upgrade of 100, and leaves too little for a second.
    Play("settle; tap Play; drive careful; claim; report");
    const TemporaryFolder won;
    std::filesystem::copy(data.Path(), won.Path(), std::filesystem::copy_options::recursive);
    // The bought button, pressed again while it turns into a video offer; and its neighbour, tapped on its price at
    // once and as a quick "buy, buy".
    const std::pair<const char*, const char*> hurries[] = {
        {"double UpgradeFuel 0.3", "UpgradeFuel"},
        {"try UpgradeFuel; wait 0; try UpgradeHealth", "UpgradeHealth"},
        {"try UpgradeFuel; wait 0.75; try UpgradeHealth", "UpgradeHealth"}};
    for (const auto& [hurry, offer] : hurries) {
        SCOPED_TRACE(hurry);
        std::filesystem::remove_all(data.Path());
        std::filesystem::copy(won.Path(), data.Path(), std::filesystem::copy_options::recursive);
        std::filesystem::remove(data.Path() / "events.jsonl");
        const auto reports = Play(fmt::format("settle; {}; wait 0.3; report; wait 1; report", hurry));
        EXPECT_EQ(reports[0]["upgrades/Fuel"], 2);
        EXPECT_EQ(reports[0]["upgrades/Health"], 1);
        EXPECT_FALSE(reports[0].Lists("controls", "AdClose")) << reports[0].Line();
        EXPECT_EQ(Events().find("Video_rewarded_triggered"), std::string::npos) << "A video was asked for.";
        // The video offer takes a tap once the player can have seen it.
        EXPECT_FALSE(reports[0].Lists("controls", offer)) << reports[0].Line();
        EXPECT_TRUE(reports[1].Lists("controls", offer)) << reports[1].Line();
    }
}

}  // namespace
