#include <fmt/format.h>

#include "app/support/play.h"

namespace {

/// The levels of the main list, in order.
const std::vector<std::string> Levels = {
    "practice",   "fresh_paint", "market_day",       "timber",    "loose_rocks",     "three_laps",   "plough_through",
    "crate_race", "air_mail",    "mountain_express", "roadblock", "village_circuit", "the_scrapline"};

/// The levels whose buttons the map in the report lets the player press.
std::vector<std::string> OpenOnTheMap(const Report& report) {
    std::vector<std::string> open;
    for (const std::string& level : Levels) {
        if (report.Lists("controls", level)) open.push_back(level);
    }
    return open;
}

/// A game in which nothing asks for a rating, so that every end screen goes the same way.
class KeptProgressSlow : public PlayTest {
protected:
    static void BecomeNewPlayer(const TemporaryFolder& folder) {
        folder.Write("remote_values.json", R"({"SHOW_RATE_US": "FALSE"})");
    }
};

/// A replay of a level before the one reached, from a game of three won runs.
struct Replay {
    const char* name;
    const char* level;
    const char* drive;
};

void PrintTo(const Replay& replay, std::ostream* out) {
    *out << replay.name;
}

class ReplaySlow : public KeptProgressSlow, public testing::WithParamInterface<Replay> {
protected:
    static constexpr const char* ToTheMap = "settle; tap Map; wait 1; report";

    static void SetUpTestSuite() {
        reached.emplace();
        BecomeNewPlayer(*reached);
        const std::string win = "tap Play; drive careful; claim;";
        const Outcome outcome =
            PlaytestIn(reached->Path(), "settle;" + win + win + win + ToTheMap + "; crash", {}).Run();
        ASSERT_EQ(outcome.status, 0) << outcome.log;
        const auto reports = Report::AllIn(outcome.output);
        ASSERT_FALSE(reports.empty());
        open = OpenOnTheMap(reports.back());
        level = reports.back()["level"];
    }

    static void TearDownTestSuite() { reached.reset(); }

    void SetUp() override {
        ASSERT_GE(open.size(), 4u) << "three wins open the way past the first level";
        std::filesystem::copy(
            reached->Path(), data.Path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }

    /// The game of three won runs, and what its map opens.
    static inline std::optional<TemporaryFolder> reached;
    static inline std::vector<std::string> open;
    static inline double level = 0;
};

TEST_P(ReplaySlow, ClosesNothingOnTheMapNorAfterARestart) {
    const Replay& replay = GetParam();
    const auto played =
        Play(fmt::format("settle; tap Map; wait 1; tap {0}; wait 1; tap Play; wait 3; settle; tap Play; "
                         "drive {1}; report; claim; {2}; crash",
                         replay.level, replay.drive, ToTheMap));
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].Text("endReason") == "Win", std::string_view(replay.drive) == "careful");
    EXPECT_EQ(OpenOnTheMap(played[1]), open);

    const Report restarted = Play(ToTheMap).front();
    EXPECT_EQ(OpenOnTheMap(restarted), open);
    // A restart goes on with the level that loaded last, as it always has.
    EXPECT_LT(restarted["level"], level);
}

INSTANTIATE_TEST_SUITE_P(, ReplaySlow,
                         testing::Values(Replay{"ThePractice", "practice", "careful"},
                                         Replay{"AnEarlierLevel", "fresh_paint", "careful"},
                                         Replay{"AFailedReplay", "market_day", "idle"}),
                         [](const auto& info) { return info.param.name; });

/// How the game ends on the end screen of a run of a new player: a won run on the first level, or a lost one on the
/// second.
struct EndOnTheResults {
    const char* name;
    /// From the main screen to the end screen.
    const char* run;
    /// From the end of the drive to the end of the process.
    const char* script;
    /// The reward that the game is to have paid, in plain rewards.
    int rewards;
};

void PrintTo(const EndOnTheResults& end, std::ostream* out) {
    *out << end.name;
}

class EndOnTheResultsSlow : public KeptProgressSlow, public testing::WithParamInterface<EndOnTheResults> {
protected:
    void SetUp() override { BecomeNewPlayer(data); }

    /// The balance of a plain claim after the same run, and the level that follows it.
    static Report PlainClaim(const char* run) {
        const TemporaryFolder folder;
        BecomeNewPlayer(folder);
        const Outcome outcome = PlaytestIn(folder.Path(), fmt::format("settle; {}; claim; report", run), {}).Run();
        EXPECT_EQ(outcome.status, 0) << outcome.log;
        return Report::AllIn(outcome.output).at(0);
    }
};

constexpr const char* Won = "tap Play; drive careful";
constexpr const char* Lost = "level 2; wait 3; settle; tap Play; drive idle";

TEST_P(EndOnTheResultsSlow, PaysWhatTheScreenOfferedOnce) {
    const EndOnTheResults& end = GetParam();
    const Report plain = PlainClaim(end.run);
    ASSERT_GT(plain["balance"], 0);

    const Report ended = Play(fmt::format("settle; {}; report; {}", end.run, end.script)).front();
    EXPECT_EQ(ended.Text("endReason") == "Win", std::string_view(end.run) == Won);
    for (int start = 0; start < 2; ++start) {
        const Report next = Play("settle; report").front();
        EXPECT_EQ(next["balance"], end.rewards * plain["balance"]) << start;
        EXPECT_EQ(next["level"], plain["level"]) << start;
    }
}

INSTANTIATE_TEST_SUITE_P(
    , EndOnTheResultsSlow,
    testing::Values(EndOnTheResults{"AsTheScreenOpens", Won, "until End; crash", 1},
                    EndOnTheResults{"BeforeTheClaim", Won, "reach Claim; crash", 1},
                    EndOnTheResults{"DuringTheVideo", Won, "reach Claim; tap ClaimDouble; wait 1; crash", 1},
                    // The stand-in reports the watched video as it closes, half a second after its close was tapped.
                    EndOnTheResults{"AfterTheVideoBeforeThePayout", Won,
                                    "reach Claim; tap ClaimDouble; wait 4; tap AdClose; wait 0.7; crash", 2},
                    EndOnTheResults{"AfterTheDoubledPayout", Won,
                                    "reach Claim; tap ClaimDouble; wait 4; tap AdClose; wait 2; crash", 2},
                    EndOnTheResults{"AfterThePayout", Won, "claim; crash", 1},
                    EndOnTheResults{"AQuitBeforeTheClaim", Won, "reach Claim", 1},
                    EndOnTheResults{"ALostRunBeforeTheClaim", Lost, "reach Claim; crash", 1}),
    [](const auto& info) { return info.param.name; });

}  // namespace
