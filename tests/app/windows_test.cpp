/*
 * Plays written scripts through the game and checks the windows, controls and values that their
 * reports show. Each report command adds one element to the result, so the indexes in the checks
 * follow the order of those commands in the script. Repeated calls of Play within a test go on
 * from the same saved data, which is how the tests see what a later session remembers. Tests that
 * need an untouched start for each case give PlayIn a temporary folder instead. The last part
 * takes a table of windows and shows and leaves each one in turn.
 */
#include <fmt/core.h>

#include "app/support/play.h"
#include "engine/platform/files.h"

namespace {

class PlayedDialogsSlow : public PlayTest {};

TEST_F(PlayedDialogsSlow, ASpeechBubbleSlowsTimeTheFirstTimeOnly) {
    // Level 3 has a bubble on its first stretch, before there is anything to hit.
    const std::string script =
        "settle; level 3; settle; tap Play; wait 0.3; report; wait 2.4; report; wait 2.5; report";
    const auto first = Play(script);
    // The lowest scale by the second report has to be under a quarter of the usual one: below 0.25
    // if the usual is 1. The third report must be back at exactly the first one's scale.
    EXPECT_LT(first[1]["minTimeScale"], first[0]["timeScale"] / 4);
    EXPECT_EQ(first[2]["timeScale"], first[0]["timeScale"]);

    // The same script on the same data, so the only difference is that the bubble has been seen.
    const auto second = Play(script);
    EXPECT_EQ(second[1]["minTimeScale"], second[0]["timeScale"]);
    // Both runs waited equally long, so the one that was never slowed must have come farther.
    EXPECT_GT(second[1]["distance"], first[1]["distance"]);
}

TEST_F(PlayedDialogsSlow, RateUsFollowsAWinOfLevelOneAloneAndOnlyWhenSwitchedOn) {
    // Ends without a semicolon so that the second use can extend the last command with "until
    // RateUs", while the first goes on with a new command.
    const std::string win = "settle; level 1; settle; tap Play; drive careful";
    EXPECT_FALSE(Play(win + "; wait 1; report").front().Lists("windows", "RateUs"));

    // Written between the two sessions: the first plays without the value, the second with it.
    data.Write("remote_values.json", R"({"RATE_US_SUCCESS": "TRUE"})");
    const auto reports = Play(win + " until RateUs; report; tap Later; claim; tap Play; drive careful; wait 1; report");
    EXPECT_TRUE(reports[0].Lists("windows", "RateUs"));
    // The next two checks make sure that the second run was a win of level 2. Otherwise a lost or
    // repeated level could explain the missing window.
    EXPECT_EQ(reports[1]["level"], 2);
    EXPECT_EQ(reports[1].Text("endReason"), "Win");
    EXPECT_FALSE(reports[1].Lists("windows", "RateUs"));
}

class PlayedScreensSlow : public PlayTest {};

TEST_F(PlayedScreensSlow, ThreeLapsEndAfterPitStopsLeftByRepairVideoSkipAndCountdown) {
    // Enough fuel for three laps takes upgrades, which show after the first run.
    const std::string prepare = "settle; tap Play; drive careful; claim; gold 20000; shop; level 5; settle;";
    // Reports 0 and 2 are taken at the two pit stops, 1 after the repair through a video, 3 after
    // the paid repair, 4 after the skip and 5 at the end. The health checks need a car that
    // arrives damaged.
    const auto first = Play(prepare +
                            "tap Play; drive reckless until Meta; wait 1; report; tap RepairAll; wait 4; tap AdClose;"
                            "wait 2; report; drive reckless until Meta; wait 1; report; tap RepairStructure; wait 0.5;"
                            "report; tap Skip; wait 2; tap AdClose; wait 2; report; drive careful; report");
    // The lap has already gone up when the pit stop shows, so the first stop reports 2 and the
    // second 3.
    EXPECT_EQ(first[0]["lap"], 2);
    EXPECT_FALSE(first[1].Lists("windows", "Meta"));
    EXPECT_GT(first[1]["health"], first[0]["health"]);
    // A repair does not refuel. The fuel may even be lower, because the car can be driving again
    // by the time of the report.
    EXPECT_LE(first[1]["fuel"], first[0]["fuel"]);
    EXPECT_EQ(first[2]["lap"], 3);
    // Repairing the single part is paid for in gold, and it takes effect while the pit stop is
    // still up.
    EXPECT_LT(first[3]["balance"], first[2]["balance"]);
    EXPECT_GT(first[3]["health"], first[2]["health"]);
    EXPECT_FALSE(first[4].Lists("windows", "Meta"));
    EXPECT_EQ(first[5].Text("endReason"), "Win");

    // Nothing is tapped at the first stop: waiting 1 and then 12 outlasts its countdown. At the
    // second, the video is closed after 1 instead of 4, and the stop must end all the same.
    const auto second = Play(
        "settle; level 5; settle; tap Play; drive careful until Meta; wait 1; report; wait 12;"
        "report; drive careful until Meta; wait 1; tap RepairAll; wait 1; tap AdClose; wait 2;"
        "report; drive careful; report");
    EXPECT_TRUE(second[0].Lists("windows", "Meta"));
    EXPECT_FALSE(second[1].Lists("windows", "Meta"));
    EXPECT_FALSE(second[2].Lists("windows", "Meta"));
    EXPECT_EQ(second[2]["lap"], 3);
    EXPECT_EQ(second[3].Text("endReason"), "Win");
}

TEST_F(PlayedScreensSlow, TheGarageRepairsAPartForItsPriceAndTheRepairLasts) {
    const auto reports = Play(
        "settle; tap Play; drive reckless; claim; tap Garage; wait 1; report;"
        "tap RepairEngine; wait 0.5; report; crash");
    // The price below is the difference made by tapping this button, so the test stops here if the
    // engine has nothing to repair.
    ASSERT_TRUE(reports[0].Lists("controls", "RepairEngine"));
    // Fifty units at 0.3 gold each.
    EXPECT_EQ(reports[0]["balance"] - reports[1]["balance"], 15);
    EXPECT_FALSE(reports[1].Lists("controls", "RepairEngine"));

    // A new session on the same data, after one that ended in crash. The balance and the repaired
    // engine must both have been kept.
    const Report again = Play("settle; tap Garage; wait 1; report").front();
    EXPECT_EQ(again["balance"], reports[1]["balance"]);
    EXPECT_FALSE(again.Lists("controls", "RepairEngine"));
    // Other parts are still damaged, so this button shows that the garage is up and that
    // RepairEngine is missing because of the repair alone.
    EXPECT_TRUE(again.Lists("controls", "RepairAll"));
    // The garage's stage lies below the roads, and a car on it has not gone through one.
    EXPECT_EQ(again["fallen"], 0);
}

TEST_F(PlayedScreensSlow, ACarChosenThroughAVideoStaysChosen) {
    // A video closed at once earns nothing, and leaves the cars to be tried again.
    const auto reports = Play(
        "settle; report; tap Cars; tap Buggy; wait 1; tap AdClose; wait 2; report; tap Buggy;"
        "wait 4; tap AdClose; wait 3; settle; report");
    // The first video was closed after 1, so the car must be unchanged. The second is left running
    // for 4 before it is closed, and that one earns the car.
    EXPECT_EQ(reports[1].Text("car"), reports[0].Text("car"));
    EXPECT_TRUE(reports[1].Lists("controls", "Buggy"));
    // Only the beginning is compared, so the reported text may go on after the car's name.
    EXPECT_THAT(reports[2].Text("car"), testing::StartsWith("Buggy"));
    // Played in a new session, so the choice must come from the saved data.
    EXPECT_EQ(Play("settle; report").front().Text("car"), reports[2].Text("car"));
}

TEST_F(PlayedScreensSlow, BackClosesTheCarPickerAndAPrivacyNoticeAcceptedBefore) {
    // Begins with a plain wait, as settle would get past the first notice before back could be
    // tried on it. The later notice is opened from the settings, once the first has been accepted.
    const auto reports = Play(
        "wait 3; back; wait 0.5; report; settle; tap Cars; wait 1; back; wait 1; report; tap Settings; tap Privacy;"
        "wait 1; back; wait 1; report");
    EXPECT_TRUE(reports[0].Lists("controls", "Accept")) << "The first start's notice waits for the player to accept.";
    EXPECT_FALSE(reports[1].Lists("windows", "SelectCar"));
    EXPECT_TRUE(reports[1].Lists("windows", "General"));
    EXPECT_FALSE(reports[2].Lists("controls", "Accept"));
    // The settings' own button is back, so back closed the notice alone and not the settings under
    // it.
    EXPECT_TRUE(reports[2].Lists("controls", "Privacy"));
}

TEST_F(PlayedScreensSlow, TheMapStartsALevelAndASpecialLevel) {
    // The special level is longer than the first, so the end of each run tells them apart.
    const auto reports = Play(
        "settle; tap Play; drive careful; report; claim; tap Map; wait 1; tap fresh_paint; wait 1; tap Play; settle;"
        "report; tap Map; wait 1; tap Special; wait 1; tap Play; wait 4; tap AdClose; wait 2; settle; tap Play;"
        "drive careful; report");
    // The first level had already been won, so reporting level 1 shows that the map's choice
    // decided what was started.
    EXPECT_EQ(reports[1]["level"], 1);
    EXPECT_EQ(reports[2].Text("endReason"), "Win");
    // If the first run ended at 400, the special one has to end beyond 450. The margin keeps small
    // differences between two runs of one level from passing as another level.
    EXPECT_GT(reports[2]["distance"], reports[0]["distance"] + 50);
}

TEST_F(PlayedScreensSlow, TheTopBarRestsWhileItsPopupsAreUp) {
    // The test taps Camera on a start without any finished run, so the button must not wait for a
    // number of games.
    data.Write("remote_values.json", R"({"ENABLE_CAMERAS_AFTER_X_GAMES": "0"})");
    for (const char* popup : {"Settings", "Camera"}) {
        SCOPED_TRACE(popup);
        const auto reports = Play(fmt::format("settle; tap {}; wait 1; report; tap Close; wait 1; report", popup));
        EXPECT_TRUE(reports[0].Lists("windows", popup));
        // Both buttons are checked for either popup: the one that opened it has to rest as well as
        // its neighbour.
        for (const char* button : {"Settings", "Camera"}) {
            EXPECT_FALSE(reports[0].Lists("controls", button));
            EXPECT_TRUE(reports[1].Lists("controls", button));
        }
    }
}

class PlayedQuickTapsSlow : public PlayTest {};

TEST_F(PlayedQuickTapsSlow, ATapWhileTheCarPickerComesUpIsTakenByNeitherScreen) {
    for (const char* control : {"Cars", "Play", "Map", "Garage"}) {
        SCOPED_TRACE(control);
        // A folder for each control keeps the event file to this one run, so the search for a
        // video event cannot find one from an earlier pass.
        const TemporaryFolder folder;
        const Report report =
            PlayIn(folder.Path(), fmt::format("settle; tap Cars; tap {} 0.2; wait 3; report", control))[0];
        EXPECT_TRUE(report.Lists("windows", "SelectCar"));
        // The picker lies over the main screen, which stays listed beneath it.
        EXPECT_TRUE(report.Lists("windows", "General"));
        // These are the windows that Play, Map and Garage would have opened. The speed of 0 below
        // also rules out a run that has begun.
        for (const char* other : {"HudWindow", "Chapter", "Garage"}) EXPECT_FALSE(report.Lists("windows", other));
        EXPECT_EQ(report["speed"], 0);
        // The picker's cars are chosen through an ad.
        EXPECT_THAT(engine::ReadFile(folder.Path() / "events.jsonl").value_or(""),
                    testing::Not(testing::HasSubstr("Video_rewarded_triggered")));
        EXPECT_FALSE(report.Lists("controls", "AdClose"));
    }
}

TEST_F(PlayedQuickTapsSlow, TheMapsCloseTappedWhileALevelPopupComesUpLeavesBothUp) {
    for (const char* button : {"fresh_paint", "practice", "Special"}) {
        SCOPED_TRACE(button);
        const TemporaryFolder folder;
        // The early Close must count for nothing. The next Close then takes away the popup and the
        // last one the map. Had the early one been taken, each later report would be a step ahead
        // and the map would already be gone in the second.
        const auto reports =
            PlayIn(folder.Path(), fmt::format("settle; tap Map; wait 1; tap {}; tap Close 0.2; wait 2; "
                                              "report; tap Close; wait 2; report; tap Close; wait 2; "
                                              "report",
                                              button));
        EXPECT_TRUE(reports[0].Lists("windows", "Chapter"));
        // The buttons do not all lead to the same popup, so either will do.
        EXPECT_TRUE(reports[0].Lists("windows", "LevelPopup") || reports[0].Lists("windows", "InfoPopup"));
        // Unlike the car picker, the map takes the main screen's place, so General must be missing
        // until the map is closed.
        EXPECT_FALSE(reports[0].Lists("windows", "General"));
        EXPECT_TRUE(reports[1].Lists("windows", "Chapter"));
        EXPECT_FALSE(reports[1].Lists("windows", "LevelPopup") || reports[1].Lists("windows", "InfoPopup"));
        EXPECT_TRUE(reports[2].Lists("windows", "General"));
        EXPECT_FALSE(reports[2].Lists("windows", "Chapter"));
    }
}

TEST_F(PlayedQuickTapsSlow, TwoTapsOnTheTopBarWhileAScreenComesUpOpenOnePopup) {
    data.Write("remote_values.json", R"({"ENABLE_CAMERAS_AFTER_X_GAMES": "0"})");
    const std::pair<const char*, const char*> screens[] = {{"Garage", "Garage"}, {"Map", "Chapter"}};
    // Playing both orders shows that the earlier tap wins, and not one particular button. With two
    // screens and two gaps that makes eight runs.
    const std::pair<const char*, const char*> orders[] = {{"Camera", "Settings"}, {"Settings", "Camera"}};
    for (const auto& [button, screen] : screens) {
        for (const auto& [first, second] : orders) {
            // Kept as text because they go into the script as they stand. With 0 the first try
            // follows the tap on the screen's button without any wait.
            for (const char* gap : {"0", "0.1"}) {
                SCOPED_TRACE(fmt::format("{} {} {} {}", button, first, second, gap));
                const auto reports = Play(fmt::format(
                    "settle; tap {}; wait {}; try {}; try {}; wait 1; report; back; wait 1; report; back; wait 1",
                    button, gap, first, second));
                EXPECT_TRUE(reports[0].Lists("windows", first));
                EXPECT_FALSE(reports[0].Lists("windows", second));
                // One back closes the popup and nothing more, so the screen that was coming up
                // during the taps has to be there now.
                EXPECT_FALSE(reports[1].Lists("windows", first));
                EXPECT_TRUE(reports[1].Lists("windows", screen)) << reports[1].Line();
            }
        }
    }
}

TEST_F(PlayedQuickTapsSlow, AMapThatARunStartedFromStaysBehindIt) {
    // A win comes first, and the run is then started through the map's popup, so both the map and
    // the main screen have been up before the road.
    const Report report = Play(
        "settle; tap Play; drive careful; tap Claim; settle; tap Map; wait 2; tap practice; wait 1; tap Play; wait 3;"
        "tap Play; wait 3; report")[0];
    EXPECT_TRUE(report.Lists("windows", "HudWindow"));
    EXPECT_FALSE(report.Lists("windows", "Chapter"));
    EXPECT_FALSE(report.Lists("windows", "General"));
    // Shows a car really driving. The window checks alone would also pass for a run standing still
    // at its start.
    EXPECT_GT(report["speed"], 50);
}

TEST_F(PlayedQuickTapsSlow, ThePitStopWaitsBehindThePlayersOwnPauseAndGoesOnAfterIt) {
    for (const char* popup : {"Settings", "Camera"}) {
        SCOPED_TRACE(popup);
        const TemporaryFolder folder;
        // No skip interstitial is due when the pit stop runs out, so that the next lap begins at once.
        folder.Write("remote_values.json", R"({"ENABLE_CAMERAS_AFTER_X_GAMES": "0", "INTERSTITIALS_MIN_TIME": "600"})");
        // The pit stop lasts 10 s: about 9 are left when the popup opens, and 1 after 8 more.
        const auto reports = PlayIn(
            folder.Path(), fmt::format("settle; level 5; wait 3; settle; tap Play; drive careful until Meta; "
                                       "wait 0.5; tap {}; wait 12; report; tap Close; wait 8; report; wait 3; report",
                                       popup));
        // The wait of 12 is longer than the whole pit stop. Meta can only still be up if its
        // countdown stood still behind the popup.
        EXPECT_TRUE(reports[0].Lists("windows", "Meta"));
        EXPECT_TRUE(reports[0].Lists("windows", popup));
        // About 1 is left here, so the countdown went on from where it stood: it neither ran out
        // behind the popup nor began again.
        EXPECT_TRUE(reports[1].Lists("windows", "Meta"));
        EXPECT_FALSE(reports[1].Lists("windows", popup));
        EXPECT_FALSE(reports[2].Lists("windows", "Meta"));
        EXPECT_TRUE(reports[2].Lists("windows", "HudWindow"));
        EXPECT_GT(reports[2]["speed"], 50);
    }
}

TEST_F(PlayedQuickTapsSlow, APauseOfTheApplicationChangesNothingThatTheScriptedPlayerDoes) {
    // Once at the pit stop, where the first glance taps its popup away, and once on the road.
    const auto play = [this](std::string_view pause) {
        const TemporaryFolder folder;
        return PlayIn(folder.Path(),
                      fmt::format("settle; level 5; wait 3; settle; tap Play; drive careful until Meta; "
                                  "{0} drive careful 1; report; drive careful 3.05; {0} drive careful 2; "
                                  "report",
                                  pause));
    };
    const auto steady = play("");
    for (const char* pause : {"pause 1;", "pause 0.37;"}) {
        SCOPED_TRACE(pause);
        const auto paused = play(pause);
        for (std::size_t index = 0; index < steady.size(); ++index) {
            for (const char* field : {"time", "frames", "speed", "distance", "offset", "lane", "health", "fuel"}) {
                // Compared for equality without any tolerance, so the drive has to repeat itself
                // frame by frame. Time and frames are among the fields, hence a pause must not
                // count towards either.
                EXPECT_EQ(paused[index][field], steady[index][field]) << field << " in report " << index;
            }
        }
    }
}

struct WindowCase {
    // Used three times over: as the name given to show, as the name looked for in the reports, and
    // as the end of the test's name. It must therefore be unique in the table and fit for a
    // GoogleTest name.
    const char* key;
    /// How a player leaves it, or else how the game takes it away.
    const char* wayOut;
};

// Most rows leave by a tap or a claim. Dialog goes away by itself if given the time, and the last
// three have nothing to tap, so the script hides them.
constexpr WindowCase Windows[] = {
    {"Chapter", "tap Close"},
    {"LevelPopup", "tap Close"},
    {"InfoPopup", "tap Close"},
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
    // The report before show gives the usual time scale, the second must list the window, and the
    // third tells what is left after it has gone.
    const auto reports = Play(fmt::format("settle; report; show {}; wait 1; report; {}; wait 2; report", key, wayOut));
    EXPECT_TRUE(reports[1].Lists("windows", key));
    EXPECT_FALSE(reports[2].Lists("windows", key));
    // These windows belong to the main screen and must survive the closing of any other.
    for (const char* lasting : {"General", "TopHud", "Tutorial"}) EXPECT_TRUE(reports[2].Lists("windows", lasting));
    // Controls under a popup are not listed, so seeing Play means that nothing is left over the
    // main screen.
    EXPECT_TRUE(reports[2].Lists("controls", "Play"));
    // Some windows change the speed of time while they are up, and leaving them must bring back
    // the scale from before.
    EXPECT_EQ(reports[2]["timeScale"], reports[0]["timeScale"]);
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, PlayedWindowSlow, testing::ValuesIn(Windows),
                         [](const auto& test) { return test.param.key; });

}  // namespace
