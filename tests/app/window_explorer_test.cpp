/*
 * Plays scripted sessions from several starting states and checks that quick taps on the controls
 * found there leave the game in order. Each test first plays the state's script once to learn
 * which controls are on the screen, then builds one script per combination and hands them all to
 * PlayAll. Results come back in the order of the scripts, so one index finds the script, its
 * outcome and its events. The checks read the reports that each script printed, and the event file
 * tells whether a video was asked for.
 */
#include <future>

#include <fmt/format.h>

#include "app/support/play.h"
#include "engine/platform/files.h"

namespace {

/// Where the explorer starts, and how a player gets there.
struct StartingState {
    // Becomes the end of the test's name, so it must be unique and hold only characters that
    // GoogleTest accepts there.
    const char* name;
    // Has no semicolon at its end, because the tests append "; " and further commands.
    const char* script;
};

constexpr StartingState StartingStates[] = {
    {"FirstStart", "settle"},
    {"AfterAWin", "settle; tap Play; drive careful; claim"},
    {"AfterALoss", "settle; level 3; settle; tap Play; drive careful; claim"},
    {"MidRun", "settle; tap Play; wait 3"},
    {"PitStop", "settle; level 5; wait 3; settle; tap Play; drive careful until Meta; wait 0.5"},
    {"EndScreen", "settle; tap Play; drive careful; reach Claim"},
};

/// The screens between runs, none of which a player can open from a run.
constexpr const char* MenuWindows[] = {"General",   "Chapter",   "Garage", "SelectCar",    "LevelPopup",
                                       "InfoPopup", "PlayAgain", "Start",  "StartGetScore"};
/// What shows over the road while a run goes on.
constexpr const char* RunWindows[] = {"HudWindow", "TopHud", "Tutorial", "CoinFlight", "Dialog", "SlowMotion"};

// Waits between two taps, in the unit of the script's wait. The pair test spreads them over its
// pairs, and the double tap test plays all four for each control.
constexpr double Gaps[] = {0.05, 0.1, 0.2, 0.3};
/// Playtests at once.
constexpr std::size_t Concurrent = 4;

// Tells only of windows too many. An allowed window that is missing goes unnoticed, so the caller
// checks for HudWindow separately.
std::vector<std::string> Unexpected(const Report& report, std::span<const char* const> allowed) {
    std::vector<std::string> others;
    for (const std::string& window : report.Names("windows")) {
        if (std::ranges::find(allowed, window) == allowed.end()) others.push_back(window);
    }
    return others;
}

/// What a run of the scripted player printed, and what its stand-ins were told.
struct Played {
    Outcome outcome;
    std::string events;
};

// Matches the event as raw text, so the spelling must agree to the character, with no space after
// the colon. Stepping one past each match keeps the search from finding it again, and empty text
// gives 0.
int VideosAskedFor(const std::string& events) {
    int count = 0;
    for (std::size_t at = 0; (at = events.find(R"("event":"Video_rewarded_triggered")", at)) != std::string::npos;
         ++at) {
        ++count;
    }
    return count;
}

class WindowExplorerSlow : public PlayTest, public testing::WithParamInterface<StartingState> {
protected:
    /// Plays each script on a data folder of its own, a few at once.
    static std::vector<Played> PlayAll(const std::vector<std::string>& scripts) {
        // The folders have to outlive the runs, as the event files are read from them at the end.
        // Both vectors get their full size here, so a script's index is also that of its folder
        // and its future.
        std::vector<TemporaryFolder> folders(scripts.size());
        std::vector<std::future<Outcome>> outcomes(scripts.size());
        // Ten scripts go as 0 to 3, 4 to 7 and 8 to 9. A batch starts only when the slowest run of
        // the one before has ended.
        for (std::size_t next = 0; next < scripts.size(); next += Concurrent) {
            const std::size_t end = std::min(next + Concurrent, scripts.size());
            for (std::size_t index = next; index < end; ++index) {
                const Launch launch = PlaytestIn(folders[index].Path(), scripts[index], {});
                // The async policy gives each run a thread at once, where the default could put it
                // off until someone waits. The launch is captured by copy because the local one
                // ends with this pass of the loop.
                outcomes[index] = std::async(std::launch::async, [launch] { return launch.Run(); });
            }
            for (std::size_t index = next; index < end; ++index) outcomes[index].wait();
        }
        std::vector<Played> played;
        for (std::size_t index = 0; index < scripts.size(); ++index) {
            // A future gives its result once, and get() also rethrows what the run threw. A
            // missing event file counts as one without events.
            played.push_back(
                {outcomes[index].get(), engine::ReadFile(folders[index].Path() / "events.jsonl").value_or("")});
        }
        return played;
    }
};

/// Two quick taps on whatever can be tapped, then the way back to the main screen, and a run from there.
TEST_P(WindowExplorerSlow, NoPairOfQuickTapsStrandsAScreenOverARunOrLeavesNoWayBack) {
    const StartingState& state = GetParam();
    const std::vector<std::string> controls =
        PlayIn(data.Path(), std::string(state.script) + "; report")[0].Names("controls");
    ASSERT_GE(controls.size(), 2u);

    std::vector<std::string> pairs;
    // Takes every ordered pair, a control with itself included, so n controls make n * n scripts.
    for (std::size_t first = 0; first < controls.size(); ++first) {
        for (std::size_t second = 0; second < controls.size(); ++second) {
            // Numbers the pairs row by row and goes round the gaps. With five controls, pair (1,
            // 2) is number 7, and 7 % 4 = 3 picks 0.3.
            const double gap = Gaps[(first * controls.size() + second) % std::size(Gaps)];
            pairs.push_back(
                fmt::format("{}; try {}; wait {}; try {}; wait 2; report; recover; report; tap Play; "
                            "wait 2; report; crash",
                            state.script, controls[first], gap, controls[second]));
        }
    }
    const std::vector<Played> played = PlayAll(pairs);

    for (std::size_t index = 0; index < pairs.size(); ++index) {
        SCOPED_TRACE(pairs[index]);
        const Outcome& outcome = played[index].outcome;
        const auto reports = Report::AllIn(outcome.output);
        ASSERT_EQ(outcome.status, 0) << outcome.log;
        // Must stop the test, since the next line indexes all three reports.
        ASSERT_EQ(reports.size(), 3u);
        const auto& [afterTaps, back, nextRun] = std::tie(reports[0], reports[1], reports[2]);
        // Menus are wrong only over a run. If the taps started none, any of them may be up.
        if (afterTaps.Lists("windows", "HudWindow")) {
            for (const char* menu : MenuWindows) EXPECT_FALSE(afterTaps.Lists("windows", menu)) << afterTaps.Line();
        }
        // A level's popup belongs to the map.
        EXPECT_TRUE(!afterTaps.Lists("windows", "LevelPopup") || afterTaps.Lists("windows", "Chapter"))
            << afterTaps.Line();
        EXPECT_TRUE(back.Lists("windows", "General")) << back.Line();
        EXPECT_THAT(Unexpected(nextRun, RunWindows), testing::IsEmpty()) << nextRun.Line();
        EXPECT_TRUE(nextRun.Lists("windows", "HudWindow")) << nextRun.Line();
    }
}

/// A second tap soon after the first, at the same point, on each control whose tap opens a window.
TEST_P(WindowExplorerSlow, ADoubleTapOnAControlThatOpensAWindowDoesWhatOneTapDoes) {
    const StartingState& state = GetParam();
    const Report start = PlayIn(data.Path(), std::string(state.script) + "; report")[0];
    const std::vector<std::string> controls = start.Names("controls");
    std::vector<std::string> singles;
    singles.reserve(controls.size());
    for (const std::string& control : controls) {
        singles.push_back(fmt::format("{}; try {}; wait 3; report; crash", state.script, control));
    }
    const std::vector<Played> single = PlayAll(singles);

    // One entry goes in for each script in doubles, so the two lists share their indexes.
    struct Opener {
        std::string control;
        Report once;
    };
    std::vector<Opener> openers;
    std::vector<std::string> doubles;
    for (std::size_t index = 0; index < controls.size(); ++index) {
        SCOPED_TRACE(singles[index]);
        ASSERT_EQ(single[index].outcome.status, 0) << single[index].outcome.log;
        const Report once = Report::AllIn(single[index].outcome.output).at(0);
        // Leaves out controls that change no window and those that ask for a video, so the checks
        // below can expect no video at all.
        if (once.Names("windows") == start.Names("windows") || VideosAskedFor(single[index].events) > 0) continue;
        // With a gap of 0.2 the wait is 2.8, which puts the report 3 after the first tap.
        for (const double gap : Gaps) {
            // Reported as long after the first tap as the single one.
            doubles.push_back(
                fmt::format("{}; double {} {}; wait {}; report; crash", state.script, controls[index], gap, 3 - gap));
            openers.push_back({controls[index], once});
        }
    }
    // Without an opener the loop below would check nothing and the test would pass.
    ASSERT_FALSE(openers.empty());
    const std::vector<Played> twice = PlayAll(doubles);

    for (std::size_t index = 0; index < doubles.size(); ++index) {
        SCOPED_TRACE(doubles[index]);
        ASSERT_EQ(twice[index].outcome.status, 0) << twice[index].outcome.log;
        const Report& once = openers[index].once;
        const Report after = Report::AllIn(twice[index].outcome.output).at(0);
        EXPECT_EQ(VideosAskedFor(twice[index].events), 0);
        EXPECT_EQ(after.Names("windows"), once.Names("windows")) << after.Line();
        // A second tap that reached something behind the new window could spend gold or change the
        // car while the windows stay the same, so these values are compared too.
        EXPECT_EQ(after["balance"], once["balance"]);
        EXPECT_EQ(after.Text("car"), once.Text("car"));
        for (const char* upgrade : {"upgrades/Fuel", "upgrades/Health", "upgrades/GoldMult"}) {
            EXPECT_EQ(after[upgrade], once[upgrade]) << upgrade;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FromEachState, WindowExplorerSlow, testing::ValuesIn(StartingStates),
                         [](const auto& test) { return test.param.name; });

}  // namespace
