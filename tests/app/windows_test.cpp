#include <fmt/core.h>

#include "app/support/play.h"

namespace {

class PlayedDialogsSlow : public PlayTest {};

TEST_F(PlayedDialogsSlow, ASpeechBubbleSlowsTimeTheFirstTimeOnly) {
    // Level 3 has a bubble on its first stretch, before there is anything to hit.
    const std::string script =
        "settle; level 3; settle; tap Play; wait 0.3; report; wait 2.4; report; wait 2.5; report";
    const auto first = Play(script);
    EXPECT_LT(first[1]["minTimeScale"], first[0]["timeScale"] / 4);
    EXPECT_EQ(first[2]["timeScale"], first[0]["timeScale"]);

    const auto second = Play(script);
    EXPECT_EQ(second[1]["minTimeScale"], second[0]["timeScale"]);
    EXPECT_GT(second[1]["distance"], first[1]["distance"]);
}

TEST_F(PlayedDialogsSlow, RateUsFollowsAWinOfLevelOneAloneAndOnlyWhenSwitchedOn) {
    const std::string win = "settle; level 1; settle; tap Play; drive careful";
    EXPECT_FALSE(Play(win + "; wait 1; report").front().Lists("windows", "RateUs"));

    data.Write("remote_values.json", R"({"RATE_US_SUCCESS": "TRUE"})");
    const auto reports = Play(win + " until RateUs; report; tap Later; claim; tap Play; drive careful; wait 1; report");
    EXPECT_TRUE(reports[0].Lists("windows", "RateUs"));
    EXPECT_EQ(reports[1]["level"], 2);
    EXPECT_EQ(reports[1].Text("endReason"), "Win");
    EXPECT_FALSE(reports[1].Lists("windows", "RateUs"));
}

struct WindowCase {
    const char* key;
    /// How a player leaves it, or else how the game takes it away.
    const char* wayOut;
};

constexpr WindowCase Windows[] = {
    {"Chapter", "tap Close"},
    {"Garage", "tap Close"},
    {"SelectCar", "tap Close"},
    {"Meta", "tap Skip"},
    {"Start", "tap Close"},
    {"StartGetScore", "tap Close"},
    {"End", "claim"},
    {"Win", "tap Close"},
    {"Fail", "tap Close"},
    {"RateUs", "tap Close"},
    {"Settings", "tap Close"},
    {"Camera", "tap Close"},
    {"PlayAgain", "tap Close"},
    {"Advert", "tap Close"},
    {"Dialog", "wait 12"},
    {"Loading", "hide Loading"},
    {"SlowMotion", "hide SlowMotion"},
    {"HudWindow", "hide HudWindow"},
};

class PlayedWindowSlow : public PlayTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(PlayedWindowSlow, CanBeShownAndLeftForTheMainScreen) {
    const auto [key, wayOut] = GetParam();
    const auto reports = Play(fmt::format("settle; report; show {}; wait 1; report; {}; wait 2; report", key, wayOut));
    EXPECT_TRUE(reports[1].Lists("windows", key));
    EXPECT_FALSE(reports[2].Lists("windows", key));
    for (const char* lasting : {"General", "TopHud", "Tutorial"}) EXPECT_TRUE(reports[2].Lists("windows", lasting));
    EXPECT_TRUE(reports[2].Lists("controls", "Play"));
    EXPECT_EQ(reports[2]["timeScale"], reports[0]["timeScale"]);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, PlayedWindowSlow, testing::ValuesIn(Windows),
                         [](const auto& test) { return test.param.key; });

}  // namespace
