#include <algorithm>
#include <ctime>

#include "benchmarks/allocations.h"
#include "benchmarks/registration.h"
#include "game/support/test_track.h"

namespace {

/// As many as the shorter road has room for.
constexpr int FrameCount = 1000;

double ProcessorMicroseconds() {
    return static_cast<double>(std::clock()) * 1e6 / CLOCKS_PER_SEC;
}

/// A frame at the game's usual pace, with the player and four bots at full speed on a road of so many kilometres.
/// The targets are 0.15 ms on average and 1 ms at the 99th percentile.
void FrameWithFiveCars(benchmark::State& state) {
    const float length = static_cast<float>(state.range(0)) * 1000 + 0.5f;
    Sandbox sandbox;
    TestTrack track(sandbox, fmt::format("[[0, 1, 0], [0, 1, {}]]", length));
    for (const float lane : {-2, -1, 1, 2})
        track.AddBot({TestTrack::StartDistance, lane}, {length, lane},
                     track.Variant("cars/bot", R"("speedDefault": 100)"));
    track.player->StartEngine();
    engine::Time::SetScale(1.5f);
    sandbox.RunFor(3);

    std::vector<double> costs;
    costs.reserve(FrameCount);
    {
        const AllocationCounter allocations(state);
        for (auto _ : state) {
            const double start = ProcessorMicroseconds();
            sandbox.RunFrames(1);
            costs.push_back(ProcessorMicroseconds() - start);
        }
    }
    std::ranges::sort(costs);
    state.counters["p99Us"] = costs.at(costs.size() * 99 / 100);
    if (track.player->GetCurrSpeed() < 95) state.SkipWithError("The player did not keep its speed");
}
GUARDED_BENCHMARK(FrameWithFiveCars)
    ->Arg(1)
    ->Arg(10)
    ->Iterations(FrameCount)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
