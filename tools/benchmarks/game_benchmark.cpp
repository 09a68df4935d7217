// The whole game as a process of its own, played by the scripted player. The figures are in the counters.

#include <numeric>

#include <benchmark/benchmark.h>

#include "app/support/play.h"
#include "benchmarks/registration.h"

namespace {

class Game : public PlayTest {
public:
    using PlayTest::Play;
    using PlayTest::Playtest;
    using PlayTest::PlaytestIn;

    /// The script that starts a run of the level, and a report that closes the time before it.
    static std::string Starting(int level) { return fmt::format("level {}; settle; tap Play; wait 1; report;", level); }
    int LevelCount() const { return static_cast<int>(Play("settle; report").front()["levelCount"]); }
    /// The indices of the levels that a benchmark plays through: all of them, or only the first in a short run.
    std::vector<int> Levels() const {
        std::vector<int> levels(IsShortRun() ? 1 : LevelCount());
        std::iota(levels.begin(), levels.end(), 0);
        return levels;
    }

private:
    void TestBody() override {}
};

void KeepWorst(benchmark::State& state, const std::string& counter, double value) {
    state.counters[counter] = std::max<double>(state.counters[counter], value);
}

void FrameOfTheHeaviestLevel(benchmark::State& state) {
    const Game game;
    for (auto _ : state) {
        for (const int level : game.Levels()) {
            const Report run = game.Play(Game::Starting(level) + "drive reckless; report").back();
            KeepWorst(state, "meanMs", run["frameMs/mean"]);
            // Seconds of play per second of the processor, at 60 frames a second.
            if (run["frameMs/mean"] >= state.counters["meanMs"])
                state.counters["timesRealTime"] = 1000.0 / 60 / run["frameMs/mean"];
            KeepWorst(state, "p99Ms", run["frameMs/p99"]);
            KeepWorst(state, "residentMB", run["residentKiB"] / 1024);
        }
    }
}
GUARDED_BENCHMARK(FrameOfTheHeaviestLevel)->Iterations(1)->Unit(benchmark::kSecond);

/// The share of the frames of a careful drive on the level with the police that allocated, in percent, once its first
/// seconds are over. Picking up gold and the save at the end are in it.
void AllocatingFramesOfACarefulDrive(benchmark::State& state) {
    const Game game;
    for (auto _ : state) {
        const Report run = game.Play(Game::Starting(1) + "drive careful 3; report; drive careful; report").back();
        state.counters["allocatingPercent"] = run["allocatingFrames"] * 100 / run["frames"];
        state.counters["allocations"] = run["allocations"];
    }
}
GUARDED_BENCHMARK(AllocatingFramesOfACarefulDrive)->Iterations(1)->Unit(benchmark::kSecond);

void DrawingOfTheHeaviestLevel(benchmark::State& state) {
    const Game game;
    game.Play("settle; tap Settings; tap QualityHigh");
    std::string samples;
    for (int count = 0; count < 20; ++count) samples += "drive reckless 1.5; shot sample.png;";
    for (auto _ : state) {
        for (const int level : game.Levels()) {
            const Report run = game.Play(Game::Starting(level) + samples + "report", {"--size", "135x240"}).back();
            KeepWorst(state, "drawCalls", run["drawCalls"]);
            KeepWorst(state, "triangles", run["triangles"]);
        }
    }
}
GUARDED_BENCHMARK(DrawingOfTheHeaviestLevel)->Iterations(1)->Unit(benchmark::kSecond);

/// The draw calls at the size of a phone's screen: from the first start, drawn in every frame, through a run of every
/// level at high quality, drawn in samples; and the memory that it all takes with drawing.
void DrawingAtScreenSize(benchmark::State& state) {
    const std::vector<std::string> size = {"--size", fmt::format("{}x{}", state.range(0), state.range(1))};
    std::vector<std::string> drawn = size;
    drawn.emplace_back("--draw");
    std::string samples;
    for (int count = 0; count < 5; ++count) samples += "drive reckless 1.5; shot sample.png;";
    for (auto _ : state) {
        const Game game;
        for (const Report& start : game.Play("wait 3; report; settle; report", drawn)) {
            KeepWorst(state, "firstStartCalls", start["drawCalls"]);
            KeepWorst(state, "residentMB", start["residentKiB"] / 1024);
        }
        // High quality adds the shadows' calls.
        game.Play("settle; tap Settings; tap QualityHigh", size);
        for (const int level : game.Levels()) {
            const Report run = game.Play(Game::Starting(level) + samples + "report", size).back();
            KeepWorst(state, "playCalls", run["drawCalls"]);
            KeepWorst(state, "residentMB", run["residentKiB"] / 1024);
        }
    }
}
// From 3:4 to 9:21.
GUARDED_BENCHMARK(DrawingAtScreenSize)
    ->Args({540, 960})
    ->Args({768, 1024})
    ->Args({1080, 1920})
    ->Args({540, 1260})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void LowQualityOnTheLastLevel(benchmark::State& state) {
    const Game game;
    game.Play(fmt::format("level {}; settle; tap Settings; tap QualityLow", game.LevelCount() - 1));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Report run = game.Play("settle; tap Play; drive reckless 20; report", {"--draw", "--fps", "30"}).front();
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        state.counters["framesPerSecond"] = run["frames"] / taken.count();
    }
}
GUARDED_BENCHMARK(LowQualityOnTheLastLevel)->Iterations(1)->Unit(benchmark::kSecond);

void ProcessStartToMainScreen(benchmark::State& state) {
    const Game game;
    game.Play("settle");
    for (auto _ : state) state.SetIterationTime(game.Playtest("until General; crash").Run().processorSeconds);
}
GUARDED_BENCHMARK(ProcessStartToMainScreen)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The time that passed, syncs to the disk included.
double WallSeconds(const Launch& launch) {
    const auto start = std::chrono::steady_clock::now();
    launch.Run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void FirstProcessStartToMainScreen(benchmark::State& state) {
    for (auto _ : state) {
        const TemporaryFolder fresh;
        state.SetIterationTime(WallSeconds(Game::PlaytestIn(fresh.Path(), "until General\ncrash", {})));
    }
}
GUARDED_BENCHMARK(FirstProcessStartToMainScreen)
    ->Iterations(5)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void LaterProcessStartToMainScreen(benchmark::State& state) {
    const Game game;
    game.Play("settle");
    for (auto _ : state) state.SetIterationTime(WallSeconds(game.Playtest("until General; crash")));
}
GUARDED_BENCHMARK(LaterProcessStartToMainScreen)
    ->Iterations(5)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
