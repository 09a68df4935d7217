#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

/// Reports how many blocks of memory were asked for per iteration, from its creation to the end of its scope.
/// Make it just before the benchmark's loop.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state);
    ~AllocationCounter();

private:
    benchmark::State& state;
    std::uint64_t start;
};
