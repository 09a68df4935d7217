#include "states/benchmarking/benchmark.h"

#include "core/log.h"
#include "states/benchmarking/measurements.h"
#include "states/benchmarking/result_saver.h"

namespace Benchmarking {

namespace {

/// The parameter under which the benchmark's own duration is reported.
constexpr const char* TimeParameter = "TIME";

}  // namespace

void BenchmarkingState::Describe(engine::Type<BenchmarkingState>& type) {
    type.Base<State>();
}

void Benchmark::Describe(engine::Type<Benchmark>& type) {
    type.Field("benchmarkMeasurements", &Benchmark::benchmarkMeasurements);
}

engine::Routine Benchmark::RunBenchmarking(std::function<void()> onFinished) {
    if (isRunning) co_return;
    co_await RunBenchmarkInBackground();
    if (onFinished) onFinished();
}

engine::Routine Benchmark::RunBenchmarking(std::string stateName) {
    return RunThenSwitch([stateName] { Core::States()->SwitchState(stateName); });
}

engine::Routine Benchmark::RunThenSwitch(std::function<void()> switchState) {
    if (isRunning) co_return;
    co_await RunBenchmarkInBackground();
    // A short benchmark can be over before the switch to its own state is.
    while (Core::States()->IsSwitchingState()) co_await engine::NextFrame();
    switchState();
}

engine::Routine Benchmark::RunBenchmarkInBackground() {
    // However the routine ends, a later one can run.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): its copy, not the routine, takes one.
    struct Run {
        Run() {
            isRunning = true;
            ResultSaver::Initialize();
        }
        ~Run() {
            isRunning = false;
            ResultSaver::Deinitialize();
        }
    };

    if (ResultSaver::IsBenchmarkDone()) co_return;
    const Run run;
    // Without its state or its component the game goes on unmeasured.
    if (!Core::States()->SwitchState<BenchmarkingState>()) co_return;
    while (isRunning && (instance || Core::States()->IsSwitchingState())) co_await engine::NextFrame();
}

void Benchmark::OnCreate() {
    if (instance) {
        Owner().Destroy();
    } else {
        instance = this;
    }
}

void Benchmark::OnFirstFrame() {
    if (instance == this) Start(BenchmarkMeasurements());
}

void Benchmark::OnDestroy() {
    if (instance == this) isRunning = false;
}

engine::Routine Benchmark::BenchmarkMeasurements() {
    // Real time, because the game may have stopped its own clock by now.
    const double start = engine::Time::RealNow();
    Halvenir::Log::Info("Started Benchmark");
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the lambda is not a coroutine.
    const Measurements::Measurement::ResultHandler report = [](const std::string& parameterId, float value) {
        FinishedMeasurement.Raise(parameterId, value);
    };
    for (const auto& measurement : benchmarkMeasurements) {
        // Each runs by itself, so that one that fails does not keep the game from starting.
        if (measurement) co_await Start(measurement->RunMeasurement(report));
        if (measurement) co_await Start(measurement->Clean());
    }
    FinishedMeasurement.Raise(TimeParameter, static_cast<float>(engine::Time::RealNow() - start));
    Halvenir::Log::Info("Finished Benchmark");
    FinishedBenchmark.Raise();
    isRunning = false;
}

}  // namespace Benchmarking
