/*
 * Measures the two ends of a label's work: fitting a long text into a fixed rectangle, and a frame
 * in which an open message has nothing to do. Both start a sandbox and run it until the core is
 * initialized, since the labels and windows are made after that. Allocations are counted around
 * the measured loop alone.
 */
#include <benchmark/benchmark.h>

#include "benchmarks/allocations.h"
#include "benchmarks/registration.h"
#include "core/core.h"
#include "engine/canvas/rectangle.h"
#include "engine/content/assets.h"
#include "engine/scene/instantiate.h"
#include "engine/support/sandbox.h"
#include "ui/localization/label.h"
#include "ui/windows/predefined_windows.h"

namespace {

void FitLabelOf2000Characters(benchmark::State& state) {
    Sandbox sandbox;
    Core::Initialize();
    sandbox.RunUntil(&Core::IsInitialized);
    sandbox.WriteContent("label.json", R"({"components": {"Rectangle": {"size": [900, 1400]},
                                           "Label": {"size": 60, "labelController": {"wrapMode": "Allowed"}}}})");
    const auto label = engine::Instantiate(engine::Assets::LoadTemplate("label"))->Get<Halvenir::UI::Label>();
    // Whole sentences of 56 characters are added until the limit is reached, so 36 of them give
    // 2016 characters rather than exactly 2000.
    std::string text;
    while (text.size() < 2000) text += "Smash every rival on the road before the fuel runs out. ";

    {
        const AllocationCounter allocations(state);
        for (auto _ : state) label->SetText(text);
    }
    state.counters["lines"] = label->LineCount();
}
GUARDED_BENCHMARK(FitLabelOf2000Characters)->Unit(benchmark::kMicrosecond);

/// A message that waits for its answer. Laying out a label allocates its lines, so no allocation means no layout.
void FrameOfIdleMessage(benchmark::State& state) {
    Sandbox sandbox;
    Core::Initialize();
    sandbox.RunUntil(&Core::IsInitialized);
    const auto dialog = Halvenir::UI::PredefinedWindows::PredefinedWindows::MessageDialogWindow();
    dialog->ShowMessage("Save damaged", "Your gold, records and settings can't be read. Reset them, or play on.",
                        {"Reset", "Play on"});
    // The second of frames keeps the opening of the dialog out of the measured loop.
    sandbox.RunFor(1);
    {
        const AllocationCounter allocations(state);
        for (auto _ : state) sandbox.RunFrames(1);
    }
    // A 0 here tells that the dialog was gone by the end, so the figures would not be those of a
    // waiting message.
    state.counters["visible"] = dialog->IsVisible();
}
GUARDED_BENCHMARK(FrameOfIdleMessage);

}  // namespace
