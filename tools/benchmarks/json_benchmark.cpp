#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "benchmarks/registration.h"
#include "core/json/json_text.h"
#include "core/properties/property_tree.h"

namespace {

using namespace Halvenir::Serialization;

constexpr int Megabyte = 1 << 20;

/// A configuration of about that many bytes, shaped like a level catalogue and indented as people write it.
std::string MakeConfiguration(size_t size) {
    std::string text = "{\n  \"LevelsConfig\": {\n    \"levels\": [";
    for (int index = 0; text.size() < size; ++index) {
        text += fmt::format(R"({1}
      {{
        "identifier": "level_{0}",
        "templatePath": "levels/chapter_{2}/level_{0}",
        "description": "Outrun the \"Wreckers\" on the old harbour road.",
        "isUnlockedAtStart": false,
        "fuelPerKilometre": 12.5,
        "starThresholds": [1200, 2400, 3600],
        "reward": {{ "currency": "gold", "amount": {0} }}
      }})",
                            index, index > 0 ? "," : "", index / 10);
    }
    return text + "\n    ]\n  }\n}\n";
}

/// The target is 50 MB/s at 1 MB, and time in proportion to the size. Freeing the tree is not part of reading it.
void ReadJsonConfiguration(benchmark::State& state) {
    const std::string text = MakeConfiguration(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::shared_ptr<Halvenir::PropertyTree> tree = Json::GetPropertyTreeFromJson(text);
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * std::ssize(text));
}
GUARDED_BENCHMARK(ReadJsonConfiguration)
    ->RangeMultiplier(4)
    ->Range(Megabyte / 16, 4 * Megabyte)
    ->Unit(benchmark::kMillisecond);

}  // namespace
