#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "states/state_service.h"

namespace Benchmarking {

namespace Measurements {
class Measurement;
}

/// The state whose scene holds the `Benchmark`.
class BenchmarkingState : public Halvenir::States::State {
public:
    static void Describe(engine::Type<BenchmarkingState>& type);
};

/// Measures the device once, on the first launch. `ResultSaver` keeps the results.
class Benchmark : public engine::Component {
public:
    static void Describe(engine::Type<Benchmark>& type);

    /// With the parameter's identifier and its value.
    static inline engine::Event<const std::string&, float> FinishedMeasurement;
    static inline engine::Event<> FinishedBenchmark;

    /// Switches to the benchmarking state unless the benchmark was done before, and calls back when it is over. While
    /// one runs, another ends at once without calling back. Start it on the host, where it outlives the switch.
    static engine::Routine RunBenchmarking(std::function<void()> onFinished);
    /// The same, but it leads on to that state.
    static engine::Routine RunBenchmarking(std::string stateName);
    template <std::derived_from<Halvenir::States::State> T>
    static engine::Routine RunBenchmarking() {
        return RunThenSwitch([] { Core::States()->SwitchState<T>(); });
    }

    static bool IsRunning() { return isRunning; }

private:
    static engine::Routine RunBenchmarkInBackground();
    static engine::Routine RunThenSwitch(std::function<void()> switchState);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;
    engine::Routine BenchmarkMeasurements();

    static inline engine::Ref<Benchmark> instance;
    static inline bool isRunning = false;

    std::vector<engine::Ref<Measurements::Measurement>> benchmarkMeasurements;
};

}  // namespace Benchmarking
