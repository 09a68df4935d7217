#include <benchmark/benchmark.h>

#include "core/core.h"
#include "engine/canvas/rectangle.h"
#include "engine/content/assets.h"
#include "engine/scene/instantiate.h"
#include "engine/support/sandbox.h"
#include "ui/localization/label.h"

namespace {

void FitLabelOf2000Characters(benchmark::State& state) {
    Sandbox sandbox;
    Core::Initialize();
    sandbox.RunUntil(&Core::IsInitialized);
    sandbox.WriteContent("label.json", R"({"components": {"Rectangle": {"size": [900, 1400]},
                                           "Label": {"size": 60, "labelController": {"wrapMode": "Allowed"}}}})");
    const auto label = engine::Instantiate(engine::Assets::LoadTemplate("label"))->Get<Halvenir::UI::Label>();
    std::string text;
    while (text.size() < 2000) text += "Smash every rival on the road before the fuel runs out. ";

    for (auto _ : state) label->SetText(text);
    state.counters["lines"] = label->LineCount();
}
BENCHMARK(FitLabelOf2000Characters)->Unit(benchmark::kMicrosecond);

}  // namespace
