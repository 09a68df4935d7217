#include "benchmarks/allocations.h"
#include "game/support/test_track.h"

namespace {

/// A frame at the game's usual pace, with the player and four bots at full speed on a road of so many kilometres.
void FrameWithFiveCars(benchmark::State& state) {
    const float length = static_cast<float>(state.range(0)) * 1000 + 0.5f;
    Sandbox sandbox;
    TestTrack track(sandbox, fmt::format("[[0, 1, 0], [0, 1, {}]]", length));
    for (const float lane : {-2, -1, 1, 2})
        track.AddBot({TestTrack::StartDistance, lane}, {length, lane})->speedDefault = 100;
    track.player->StartEngine();
    engine::Time::SetScale(1.5f);
    sandbox.RunFor(3);

    const AllocationCounter allocations(state);
    for (auto _ : state) sandbox.RunFrames(1);
    if (track.player->currSpeed < 95) state.SkipWithError("The player did not keep its speed");
}
// As many frames as the shorter road has room for.
BENCHMARK(FrameWithFiveCars)->Arg(1)->Arg(10)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
