#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "benchmarks/registration.h"
#include "core/core.h"
#include "data/data.h"
#include "engine/platform/files.h"
#include "engine/support/sandbox.h"

namespace {

/// What one change costs the game under the packaged configuration: the whole container, written and synced.
void ChangeSavedProperty(benchmark::State& state) {
    const Sandbox sandbox;
    Core::Initialize();
    for (int index = 0; index < state.range(0); ++index) {
        Core::Data()->GetProperty<int>(fmt::format("level_{0}_progress", index));
    }
    const auto property = Core::Data()->GetProperty<int>("level_0_progress");
    for (auto _ : state) property->SetValue(property->Value() + 1);
}
GUARDED_BENCHMARK(ChangeSavedProperty)->Arg(300)->Unit(benchmark::kMillisecond);

/// What a save pays to name its file, whatever the length of the data folder's path.
void ReachFileInDataFolder(benchmark::State& state) {
    const Sandbox sandbox;
    const std::filesystem::path file = sandbox.DataFolder() / "saves" / "progress.json";
    for (auto _ : state) benchmark::DoNotOptimize(engine::Reachable(file));
}
GUARDED_BENCHMARK(ReachFileInDataFolder);

}  // namespace
