/*
 * Measures what one drawn frame of the showcase costs, at low and high quality and on two road
 * lengths. Each run warms up an offscreen sandbox, then times single frames while allocations are
 * counted. Draw calls and triangles are read once after the loop, so they are not averages over
 * the frames.
 */
#include "benchmarks/allocations.h"
#include "benchmarks/registration.h"
#include "engine/render/graphics.h"
#include "engine/scene/scenes.h"
#include "engine/support/showcase.h"

namespace {

/// Frames of the showcase at 540x960. A software rasteriser works on many threads, and all their time is counted.
void DrawFrame(benchmark::State& state, engine::Quality quality) {
    Sandbox sandbox;
    sandbox.options.display = engine::DisplayMode::Offscreen;
    LoadShowcase(sandbox);
    engine::Scenes::FindFirst<WindingRoute>()->length = static_cast<float>(state.range(0));
    engine::Graphics::SetQualityLevel(engine::Quality::Low);
    sandbox.RunFor(3);
    // Both variants warm up at low quality, so the switch and the two frames after it stay out of
    // the measurement.
    engine::Graphics::SetQualityLevel(quality);
    sandbox.RunFrames(2);
    {
        const AllocationCounter allocations(state);
        for (auto _ : state) sandbox.RunFrames(1);
    }
    state.counters["drawCalls"] = engine::Graphics::LastCounts().drawCalls;
    state.counters["triangles"] = engine::Graphics::LastCounts().triangles;
}

void OnShortAndLongRoads(benchmark::internal::Benchmark* benchmark) {
    // The shorter road comes first because a short run keeps only the first size of each family.
    benchmark->ArgName("metres")->Arg(1000)->Arg(10'000)->Iterations(60)->Repetitions(3);
    benchmark->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
}

GUARDED_BENCHMARK_CAPTURE(DrawFrame, Low, engine::Quality::Low)->Apply(OnShortAndLongRoads);
GUARDED_BENCHMARK_CAPTURE(DrawFrame, High, engine::Quality::High)->Apply(OnShortAndLongRoads);

}  // namespace
