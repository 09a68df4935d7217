/*
 * Starts the real game through the scripted player and checks its reports: a won run is paid,
 * progress outlasts crashes and kills, a seed repeats its run, and sound and memory keep within
 * bounds. A test hands `Play` a script, and the reports come back in the order in which the script
 * asks for them, so adding or removing a `report` shifts the indices that the checks use. Starts
 * within one test share the fixture's data folder, which is how a later start shows what an
 * earlier one saved. Where a test needs a new player in between, it empties that folder itself.
 */
#include <csignal>
#include <cstring>

#include "app/support/play.h"
#include "engine/audio/synthesiser.h"
#include "engine/math/random.h"
#include "engine/platform/files.h"

namespace {

/// What a stranger does in the first minutes, from an empty data folder.
class PlayedRunSlow : public PlayTest {
protected:
    /// The report without the figures that depend on the machine.
    static std::string Essence(const Report& report) {
        // Keeps the text before "frameMs" and the stretch from "drawCalls" up to "heapKiB"; the
        // rest drops out. This needs the report to write the three in that order. Without
        // "drawCalls" the second substr would throw std::out_of_range.
        const std::string& line = report.Line();
        const std::size_t drawing = line.find("\"drawCalls\"");
        return line.substr(0, line.find("\"frameMs\"")) + line.substr(drawing, line.find("\"heapKiB\"") - drawing);
    }

    // A sum, so that a test can tell that something was bought without knowing which upgrade the
    // shop command chose.
    static double UpgradeCount(const Report& report) {
        return report["upgrades/Fuel"] + report["upgrades/Health"] + report["upgrades/GoldMult"];
    }
};

TEST_F(PlayedRunSlow, ACarefulDriveWinsIsPaidAndLeadsOnToAnUpgradeThatLasts) {
    // The reports stand before the run, after it, after the claim and after the shop. The crash
    // follows the last one, so the next start can only show what was stored by then.
    const auto first = Play("settle; report; tap Play; drive careful; report; claim; report; shop; report; crash");
    EXPECT_EQ(first[0]["level"], 1);
    EXPECT_EQ(first[0]["balance"], 0);
    EXPECT_EQ(first[1].Text("endReason"), "Win");
    EXPECT_EQ(first[1]["teleports"], 0);
    EXPECT_EQ(first[2]["level"], 2);
    EXPECT_GT(first[2]["balance"], first[3]["balance"]);
    EXPECT_GT(UpgradeCount(first[3]), UpgradeCount(first[2]));

    const Report again = Play("settle; report").front();
    for (const char* kept : {"level", "balance", "upgrades/Fuel", "upgrades/Health", "upgrades/GoldMult"}) {
        EXPECT_EQ(again[kept], first[3][kept]) << kept;
    }
    // Compared with the report from before any purchase: the upgrades must act on the car, not
    // just be remembered as numbers.
    EXPECT_GT(again["fuel"] + again["health"], first[0]["fuel"] + first[0]["health"]);
}

TEST_F(PlayedRunSlow, ACrashStraightAfterThePayoutLosesNothing) {
    const Report paid =
        Play("settle; tap Play; drive careful; reach Claim; tap Claim; wait 0.7; report; crash").front();
    // Without this, two balances of zero would pass the comparison below.
    ASSERT_GT(paid["balance"], 0);
    const Report again = Play("settle; report").front();
    EXPECT_EQ(again["balance"], paid["balance"]);
    EXPECT_EQ(again["level"], 2);
}

TEST_F(PlayedRunSlow, ARecklessDriveIsACrashWorthWatching) {
    // Report 0 is the state before the run, 1 comes ten seconds into it, and 2 two seconds after
    // its end. The slow motion must therefore show in report 1 and be gone again by report 2.
    const auto reports = Play("settle; report; tap Play; drive reckless 10; report; drive reckless; wait 2; report");
    EXPECT_GT(reports[1]["damageDealt"], 0);
    EXPECT_GT(reports[1]["damageTaken"], 0);
    EXPECT_LT(reports[1]["minTimeScale"], 0.5);
    EXPECT_GT(reports[1]["partsLost"] + reports[2]["partsLost"], 0);
    EXPECT_EQ(reports[2]["timeScale"], reports[0]["timeScale"]);

    // The parts stay as worn as they were, in the next start too.
    const Report again = Play("settle; report").front();
    // Wear is summed over the parts because the crash decides which of them suffer; one worn part
    // is enough.
    double worn = 0;
    for (const char* part : {"parts/Engine", "parts/Steering", "parts/Attack", "parts/Brakes", "parts/Structure"}) {
        EXPECT_EQ(again[part], reports[2][part]) << part;
        worn += reports[0][part] - again[part];
    }
    EXPECT_GT(worn, 0);
}

TEST_F(PlayedRunSlow, AnEmptyTankEndsTheRunWhichPaysAndComesAgain) {
    // 150 pairs make 300 swipes, each ended by a semicolon, so the text can be joined into the
    // script as it is.
    std::string weaving;
    for (int count = 0; count < 150; ++count) weaving += "swipe left; swipe right;";
    const auto reports = Play("settle; tap Play; wait 1;" + weaving + "drive idle; report; claim; report");
    EXPECT_EQ(reports[0].Text("endReason"), "NoFuel");
    EXPECT_EQ(reports[1]["level"], 1);
    EXPECT_GT(reports[1]["balance"], 0);
}

TEST_F(PlayedRunSlow, AWreckEndsTheRun) {
    // Only the start of the end reason is compared below, while the health must be exactly zero.
    const Report end = Play("settle; level 10; settle; tap Play; drive reckless; report").front();
    EXPECT_EQ(end["health"], 0);
    EXPECT_THAT(end.Text("endReason"), testing::StartsWith("PlayerDe"));
}

TEST_F(PlayedRunSlow, EachHazardActsOnTheCar) {
    // The name serves the failure messages alone; the level and the two times go into the script.
    // For "rocks" the car drives 5.5 seconds on level 4, reports, drives 1.5 seconds more and
    // reports again.
    struct Hazard {
        const char* name;
        int level;
        /// Seconds of driving until just before the car meets it, and then past it.
        double before;
        double past;
    };
    // Each in the first level that has it, met by a car that steers round nothing.
    for (const auto& [name, level, before, past] :
         {Hazard{"rocks", 4, 5.5, 1.5}, {"plough", 6, 6.25, 1.5}, {"train", 9, 7, 1.5}, {"spikes", 10, 9.75, 1}}) {
        // Each hazard meets a new player's car, so no damage or progress from the one before can
        // blur the comparison of health.
        std::filesystem::remove_all(data.Path());
        const auto reports = Play(fmt::format(
            "settle; level {}; settle; tap Play; drive idle {}; report; drive idle {}; report", level, before, past));
        EXPECT_LT(reports[1]["health"], reports[0]["health"]) << name;
        EXPECT_GT(reports[1]["damageTaken"], 0) << name;
    }
    std::filesystem::remove_all(data.Path());
    // The two reports lie half a second apart, and the gap between the bounds, 110 and 140, is
    // what tells a boost from ordinary acceleration.
    const auto boosted = Play("settle; level 8; settle; tap Play; drive idle 2; report; drive idle 0.5; report");
    EXPECT_LT(boosted[0]["speed"], 110);
    EXPECT_GT(boosted[1]["speed"], 140);
}

TEST_F(PlayedRunSlow, TheSameSeedGivesTheSameRun) {
    const auto run = [this] {
        // The save of the first run would otherwise be the starting point of the second, and the
        // two would differ in spite of the seed.
        std::filesystem::remove_all(data.Path());
        return Essence(Play("settle; tap Play; drive reckless; report", {"--seed", "5"}).front());
    };
    EXPECT_EQ(run(), run());
}

/// The samples of a WAV file of floats, left and right by turns.
std::vector<float> ReadSound(const std::filesystem::path& file) {
    // A file that cannot be read counts as empty: the loop is then never entered and the result
    // has no samples, which the caller's check of the length catches.
    const std::string bytes = engine::ReadFile(file).value_or("");
    std::vector<float> samples;
    // The first 12 bytes are the RIFF header. After it come chunks of a four-letter name, a
    // four-byte size and the data. The loop's condition also keeps the subtraction below from
    // wrapping round.
    for (std::size_t chunk = 12; chunk + 8 <= bytes.size();) {
        std::uint32_t size = 0;
        std::memcpy(&size, bytes.data() + chunk + 4, sizeof(size));
        if (bytes.compare(chunk, 4, "data") == 0) {
            // The size in the chunk may exceed what the file holds, so the smaller of the two
            // decides how much is copied.
            samples.resize(std::min<std::size_t>(size, bytes.size() - chunk - 8) / sizeof(float));
            std::memcpy(samples.data(), bytes.data() + chunk + 8, samples.size() * sizeof(float));
        }
        // A chunk at 12 with 16 bytes of data leads on to 12 + 8 + 16 = 36.
        chunk += 8 + size;
    }
    return samples;
}

TEST_F(PlayedRunSlow, ARecklessRunOnTheHeaviestLevelNeverClipsAndTheEngineCarriesOn) {
    const std::filesystem::path file = data.Path() / "run.wav";
    // The heaviest level is the last one.
    Play(LevelCommands().back() + "; settle; tap Play; wait 1; drive reckless; wait 2", {"--sound", file.string()});
    const std::vector<float> samples = ReadSound(file);
    // Two channels for ten seconds: a shorter recording would say little about a whole run.
    ASSERT_GT(samples.size(), 2U * engine::SampleRate * 10);

    float peak = 0;
    int flattened = 0;
    for (std::size_t index = 0; index < samples.size(); ++index) {
        peak = std::max(peak, std::abs(samples[index]));
        // Left and right alternate, so index - 2 is the sample before on the same channel. Two
        // equal loud samples in a row are the flat top that clipping leaves; the bound of 0.5
        // keeps silence from counting. The test of the index must come first, or the first two
        // samples would read before the start.
        flattened += index >= 2 && std::abs(samples[index]) > 0.5f && samples[index] == samples[index - 2];
    }
    EXPECT_LT(peak, 0.891f) << "-1 dBFS";
    EXPECT_EQ(flattened, 0);

    // The loudness of each tenth of a second: the crashes stand out from the driving, which goes on under them.
    std::vector<double> powers;
    // Two channels, a tenth of a second: at a rate of 48000 this would be 9600 values. A shorter
    // remainder at the end is left out.
    const std::size_t window = 2 * engine::SampleRate / 10;
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        double sum = 0;
        for (std::size_t index = start; index < start + window; ++index) sum += samples[index] * samples[index];
        // Silent windows are dropped, as the logarithm of zero is minus infinity and they would
        // pull the median down.
        if (sum > 0) powers.push_back(sum / static_cast<double>(window));
    }
    // Once sorted, the middle value stands for the driving and the last for the loudest crash.
    std::ranges::sort(powers);
    // Ten times the logarithm, not twenty, because these are mean squares: 0.001 gives -30. The 9
    // decibels asked for below are about eight times the power.
    const auto decibels = [](double power) { return 10 * std::log10(power); };
    const double driving = decibels(powers[powers.size() / 2]);
    EXPECT_GT(driving, -30);
    EXPECT_GT(decibels(powers.back()), driving + 9);
}

TEST_F(PlayedRunSlow, ReloadsLeaveObjectsAndMemoryFlat) {
    std::string script = "settle;";
    for (int count = 0; count < 100; ++count) script += "level 1; report;";
    const auto reports = Play(script);
    // The fifth report is the baseline, so what the first loads leave behind is not taken for a
    // leak. Objects must match exactly, while the heap may differ by 256 KiB either way.
    EXPECT_EQ(reports.back()["objects"], reports[4]["objects"]);
    EXPECT_NEAR(reports.back()["heapKiB"], reports[4]["heapKiB"], 256);
}

class KilledGameSlow : public PlayedRunSlow, public testing::WithParamInterface<int> {};

TEST_P(KilledGameSlow, LosesNoPaidRewardAndNoBoughtUpgrade) {
    constexpr int Kills = IsSanitized ? 3 : 50;
    const std::string round = "settle; report; shop; report; tap Play; drive reckless; claim; report;";
    // The machine's own pace decides how long a kill can wait and still come in the middle of the script.
    const auto start = std::chrono::steady_clock::now();
    // Serves twice: its last report is the first floor for the progress, and its duration is the
    // longest delay of a kill.
    Report known = Play(round).back();
    const auto roundTime =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);

    engine::RandomStream random(GetParam());
    for (int kill = 0; kill < Kills; ++kill) {
        // Three rounds against a delay of at most one, so that the kill tends to land while the
        // script still runs.
        Launch launch = Playtest(round + round + round, {"--seed", std::to_string(kill), "--fps", "30"});
        launch.signal = SIGKILL;
        launch.signalAfter = random.Range(0, static_cast<int>(roundTime.count()));
        // Every tenth kill, from the first on, counts its delay from the start of the process and
        // so can hit the loading too.
        launch.waitsForOutput = kill % 10 != 0;
        const Outcome outcome = launch.Run();
        // The script may finish before the signal comes, which gives 0; a kill gives 128 + 9 =
        // 137.
        ASSERT_THAT(outcome.status, testing::AnyOf(0, 128 + SIGKILL)) << outcome.log;
        const std::vector<Report> reports = Report::AllIn(outcome.output);
        // Killed before its first report, a start shows nothing to compare, and the floor stays as
        // it was.
        if (reports.empty()) continue;

        // What happened after the last report may have been saved too: a reward, or gold turned into an upgrade.
        const Report& found = reports.front();
        ASSERT_GE(found["level"], known["level"]) << kill;
        ASSERT_GE(UpgradeCount(found), UpgradeCount(known)) << kill;
        if (UpgradeCount(found) == UpgradeCount(known)) {
            ASSERT_GE(found["balance"], known["balance"]) << kill;
        }
        // The last report of this start is the least that the next one must find.
        known = reports.back();
    }
    // The start after the last kill comes up too.
    const Report last = Play("settle; report").front();
    EXPECT_GE(last["level"], known["level"]);
    EXPECT_GE(UpgradeCount(last), UpgradeCount(known));
}

// The end of the range is left out: the seeds are 1 to 4.
INSTANTIATE_TEST_SUITE_P(Seeds, KilledGameSlow, testing::Range(1, 5));

class MonkeySlow : public PlayTest, public testing::WithParamInterface<int> {};

TEST_P(MonkeySlow, TenMinutesBreakNothingStrandNoOneAndLeaveMemoryFlat) {
    // Seeds 2 and 4 play with ads that fail, 1 and 3 with ads that work.
    const bool adsFail = GetParam() % 2 == 0;
    if (adsFail) {
        data.Write("stand_ins.json",
                   R"({"rewarded": {"outcome": "FailsToShow"}, "interstitial": {"outcome": "NoFill"}})");
    }
    // Each level is loaded before memory is measured, so that whatever is kept once loaded is there both times.
    std::string measure = "recover;";
    for (const std::string& level : LevelCommands()) measure += level + ";";
    measure += "level 1; settle; tap Play; drive careful; claim; report;";
    // Two stretches of 300 seconds make the ten minutes. The same measuring script follows each,
    // so the first and last reports are taken in like states.
    const auto reports =
        Play("gold 2000; monkey 300;" + measure + "monkey 300;" + measure, {"--seed", std::to_string(GetParam())});
    EXPECT_TRUE(reports.back().Lists("controls", "Play"));
    EXPECT_NEAR(reports.back()["heapKiB"], reports.front()["heapKiB"], 256);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeySlow, testing::Range(1, 5));

}  // namespace
