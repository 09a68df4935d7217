/*
 * Measures the cost of the canvas: a frame of an idle screen with and without drawing, the search
 * for what lies under a point, and fitting text into a box. Sandboxes, templates and fonts are
 * prepared ahead of the loops, so that only the repeated work is timed.
 */
#include "benchmarks/allocations.h"
#include "benchmarks/registration.h"
#include "engine/canvas/pointer.h"
#include "engine/canvas/text/text_layout.h"
#include "engine/content/assets.h"
#include "engine/render/graphics.h"
#include "engine/scene/instantiate.h"
#include "engine/support/sandbox.h"

namespace {

void RunGallery(benchmark::State& state, engine::DisplayMode display) {
    Sandbox sandbox;
    sandbox.options.display = display;
    sandbox.Restart();
    engine::Instantiate(engine::Assets::LoadTemplate("ui/kit/gallery"));
    // Gets the work of the first frames out of the way, so that the loop sees an idle screen.
    sandbox.RunFrames(10);
    {
        // The inner scope ends the counting right after the loop, before the draw calls of the
        // last frame are read.
        const AllocationCounter allocations(state);
        for (auto _ : state) sandbox.RunFrames(1);
    }
    state.counters["drawCalls"] = engine::Graphics::LastCounts().drawCalls;
}
GUARDED_BENCHMARK_CAPTURE(RunGallery, Headless, engine::DisplayMode::Headless)->Name("FrameOfIdleScreen");
GUARDED_BENCHMARK_CAPTURE(RunGallery, Drawn, engine::DisplayMode::Offscreen)->Name("DrawnFrameOfIdleScreen");

void FindPointerTarget(benchmark::State& state) {
    Sandbox sandbox;
    engine::Instantiate(engine::Assets::LoadTemplate("ui/kit/gallery"));
    const AllocationCounter allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(engine::PointerRouter::HitAt({5, 500}));
}
GUARDED_BENCHMARK(FindPointerTarget);

void FitSentence(benchmark::State& state) {
    const auto font = engine::Font::Display();
    const engine::TextFormat format{.size = 90, .bestFit = true};
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            LayOutText("Smash <b>five</b> cars before the fuel runs out", *font, format, {600, 140}));
    }
}
GUARDED_BENCHMARK(FitSentence);

}  // namespace
