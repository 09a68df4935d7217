#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "benchmarks/registration.h"
#include "data/binary/binary_serializer.h"
#include "data/properties/property_data.h"

namespace {

using Halvenir::SmartProperty;
using Halvenir::Serialization::BinarySerializer;

using Container = Halvenir::Data::PropertyDataMap;

/// Until it has freed a large block, as any running game has, the allocator hands its heap back to the system after
/// each image, and page faults are all that gets measured.
void WarmUpAllocator() {
    constexpr size_t LargeBlock = 16 << 20;
    std::string block;
    block.reserve(LargeBlock);
    benchmark::DoNotOptimize(block);
}

Container MakeContainer(std::int64_t size) {
    WarmUpAllocator();
    Container container;
    for (int index = 0; index < size; ++index) {
        const auto entry = container[fmt::format("level_{0}_progress", index)] =
            std::make_shared<Halvenir::Data::PropertyData>();
        switch (index % 3) {
            case 0: entry->property = std::make_shared<SmartProperty<int>>(index); break;
            case 1: entry->property = std::make_shared<SmartProperty<bool>>(true); break;
            default: entry->property = std::make_shared<SmartProperty<std::string>>("a short note"); break;
        }
    }
    return container;
}

void BySize(benchmark::internal::Benchmark* run) {
    run->RangeMultiplier(10)->Range(1'000, 100'000)->Unit(benchmark::kMillisecond);
}

/// The target is under 1 ms for 1,000 properties.
void SerializeContainer(benchmark::State& state) {
    const Container container = MakeContainer(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(BinarySerializer::SerializeToString(engine::ValueOf(container)));
}
GUARDED_BENCHMARK(SerializeContainer)->Apply(BySize);

/// The target is under 2 ms for 1,000 properties. The instructions per property are the same at every size; the time is
/// not, because 100,000 properties no longer fit into the processor's cache.
void DeserializeContainer(benchmark::State& state) {
    const std::string text = BinarySerializer::SerializeToString(engine::ValueOf(MakeContainer(state.range(0))));
    for (auto _ : state) {
        auto loaded = BinarySerializer::DeserializeFromString<Container>(text);
        // Freeing it is no part of loading, nor is the allocator's tidying up, which would fall into the next round.
        state.PauseTiming();
        loaded.reset();
        WarmUpAllocator();
        state.ResumeTiming();
    }
}
GUARDED_BENCHMARK(DeserializeContainer)->Apply(BySize);

}  // namespace
