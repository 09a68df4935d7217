#include <future>

#include <fmt/format.h>

#include "app/support/play.h"

namespace {

/// Where the explorer starts, and how a player gets there.
struct StartingState {
    const char* name;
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

constexpr double Gaps[] = {0.05, 0.1, 0.2, 0.3};
/// Playtests at once.
constexpr std::size_t Concurrent = 4;

std::vector<std::string> Unexpected(const Report& report, std::span<const char* const> allowed) {
    std::vector<std::string> others;
    for (const std::string& window : report.Names("windows")) {
        if (std::ranges::find(allowed, window) == allowed.end()) others.push_back(window);
    }
    return others;
}

class WindowExplorerSlow : public PlayTest, public testing::WithParamInterface<StartingState> {};

/// Two quick taps on whatever can be tapped, then the way back to the main screen, and a run from there.
TEST_P(WindowExplorerSlow, NoPairOfQuickTapsStrandsAScreenOverARunOrLeavesNoWayBack) {
    const StartingState& state = GetParam();
    const std::vector<std::string> controls =
        PlayIn(data.Path(), std::string(state.script) + "; report")[0].Names("controls");
    ASSERT_GE(controls.size(), 2u);

    struct Pair {
        std::string script;
        std::future<Outcome> outcome;
    };
    std::vector<Pair> pairs;
    for (std::size_t first = 0; first < controls.size(); ++first) {
        for (std::size_t second = 0; second < controls.size(); ++second) {
            const double gap = Gaps[(first * controls.size() + second) % std::size(Gaps)];
            pairs.push_back(
                {fmt::format("{}; try {}; wait {}; try {}; wait 2; report; recover; report; tap Play; "
                             "wait 2; report; crash",
                             state.script, controls[first], gap, controls[second])});
        }
    }
    std::vector<TemporaryFolder> folders(pairs.size());
    for (std::size_t next = 0; next < pairs.size(); next += Concurrent) {
        for (std::size_t index = next; index < std::min(next + Concurrent, pairs.size()); ++index) {
            const Launch launch = PlaytestIn(folders[index].Path(), pairs[index].script, {});
            pairs[index].outcome = std::async(std::launch::async, [launch] { return launch.Run(); });
        }
        for (std::size_t index = next; index < std::min(next + Concurrent, pairs.size()); ++index) {
            pairs[index].outcome.wait();
        }
    }

    for (Pair& pair : pairs) {
        SCOPED_TRACE(pair.script);
        const Outcome outcome = pair.outcome.get();
        const auto reports = Report::AllIn(outcome.output);
        ASSERT_EQ(outcome.status, 0) << outcome.log;
        ASSERT_EQ(reports.size(), 3u);
        const auto& [afterTaps, back, nextRun] = std::tie(reports[0], reports[1], reports[2]);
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

INSTANTIATE_TEST_SUITE_P(FromEachState, WindowExplorerSlow, testing::ValuesIn(StartingStates),
                         [](const auto& test) { return test.param.name; });

}  // namespace
