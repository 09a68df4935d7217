#pragma once

#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

/// Whether this is the short run of `--short`: each benchmark once, at its smallest size, to show that all of them
/// still run rather than to measure.
bool IsShortRun();

/// Runs a benchmark's body so that an exception fails that benchmark alone: its first line goes to the table, the whole
/// of it to the error stream, and the other benchmarks still run.
template <typename Body>
void RunGuarded(benchmark::State& state, std::string_view name, Body&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        const std::string_view message = error.what();
        std::cerr << '\n' << name << " failed: " << message << '\n';
        state.SkipWithError(std::string(message.substr(0, message.find('\n'))).c_str());
    }
}

/// The benchmarks that the macros below registered, so that a short run can cut each to one iteration.
std::vector<benchmark::internal::Benchmark*>& GuardedBenchmarks();

inline benchmark::internal::Benchmark* Guarded(benchmark::internal::Benchmark* benchmark) {
    GuardedBenchmarks().push_back(benchmark);
    return benchmark;
}

/// BENCHMARK and BENCHMARK_CAPTURE, guarded as above. None asks for a complexity fit: the library's fit reads past the
/// end of a family whose every size failed, and the table compares the sizes itself.
#define GUARDED_BENCHMARK(Function)                                                        \
    [[maybe_unused]] static benchmark::internal::Benchmark* const Function##Registration = \
        Guarded(benchmark::RegisterBenchmark(                                              \
            #Function, [](benchmark::State& state) { RunGuarded(state, #Function, [&] { Function(state); }); }))
#define GUARDED_BENCHMARK_CAPTURE(Function, Label, ...)                                           \
    [[maybe_unused]] static benchmark::internal::Benchmark* const Function##Label##Registration = \
        Guarded(benchmark::RegisterBenchmark(#Function "/" #Label, [](benchmark::State& state) {  \
            RunGuarded(state, #Function "/" #Label, [&] { Function(state, __VA_ARGS__); });       \
        }))
