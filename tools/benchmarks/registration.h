#pragma once

#include <exception>
#include <iostream>
#include <string>
#include <string_view>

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

/// BENCHMARK and BENCHMARK_CAPTURE, guarded as above.
#define GUARDED_BENCHMARK(Function)                                                        \
    [[maybe_unused]] static benchmark::internal::Benchmark* const Function##Registration = \
        benchmark::RegisterBenchmark(                                                      \
            #Function, [](benchmark::State& state) { RunGuarded(state, #Function, [&] { Function(state); }); })
#define GUARDED_BENCHMARK_CAPTURE(Function, Label, ...)                                           \
    [[maybe_unused]] static benchmark::internal::Benchmark* const Function##Label##Registration = \
        benchmark::RegisterBenchmark(#Function "/" #Label, [](benchmark::State& state) {          \
            RunGuarded(state, #Function "/" #Label, [&] { Function(state, __VA_ARGS__); });       \
        })
