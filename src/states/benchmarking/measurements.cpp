/*
 * Implements the single tests of the benchmark as routines that spread over frames and hand their
 * figure to a callback under the parameter's identifier. `RunMeasurement` does the test and
 * `Clean` follows it to undo what the test left on, such as the camera. Tests that change
 * something global or start threads also undo that when they are disabled halfway.
 */
#include "states/benchmarking/measurements.h"

#include <algorithm>

#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace Benchmarking {

namespace Measurements {

namespace {

constexpr double TicksPerUnit = 1e6;
constexpr int UncappedFrameRate = 300;
/// A slow device has shown what it can do after this many seconds, and its player is waiting.
constexpr double LongestSampling = 1;

}  // namespace

void Measurement::Describe(engine::Type<Measurement>& type) {
    type.Field("parameterID", &Measurement::parameterId);
    type.Field("duration", &Measurement::duration);
}

engine::Routine Measurement::RunMeasurement(ResultHandler onResult) {
    co_await engine::NextFrame();
    Report(onResult, 0);
}

engine::Routine Measurement::Clean() {
    co_await engine::NextFrame();
}

void Measurement::Report(const ResultHandler& onResult, float value) const {
    if (onResult) onResult(parameterId, value);
}

// `thread` is the last member, so the flag and the result exist before the new thread touches
// them.
MeasurementCPU::ThreadTicks::ThreadTicks()
    : thread([this] {
          // Counts in a local variable and stores the total once, after the loop.
          std::uint64_t count = 0;
          while (!isStopped.load(std::memory_order_relaxed)) ++count;
          ticks = count;
      }) {}

// Joining makes the thread's total visible here. A second call, as from the destructor, finds
// nothing to join and returns the same total.
std::uint64_t MeasurementCPU::ThreadTicks::Evaluate() {
    isStopped = true;
    if (thread.joinable()) thread.join();
    return ticks;
}

void MeasurementCPU::Describe(engine::Type<MeasurementCPU>& type) {
    type.Base<Measurement>();
}

engine::Routine MeasurementCPU::RunMeasurement(ResultHandler onResult) {
    if (!engine::Time::IsVirtual()) {
        // Leaves one core to the game but uses at least one worker: 8 cores give 7 workers, and 1
        // core gives 1.
        workers.resize(std::max(1, engine::Device::ProcessorCount() - 1));
        // Real time, because the game may have set its own time scale by now.
        co_await engine::RealSeconds(Duration());
    }
    // Stays 0 if no worker was started, or if disabling the component cleared them during the
    // wait.
    std::uint64_t ticks = 0;
    for (ThreadTicks& worker : workers) ticks += worker.Evaluate();
    workers.clear();
    Report(onResult, static_cast<float>(static_cast<double>(ticks) / TicksPerUnit));
}

void MeasurementGPU::Describe(engine::Type<MeasurementGPU>& type) {
    type.Base<Measurement>();
    type.Field("camera", &MeasurementGPU::camera);
}

engine::Routine MeasurementGPU::RunMeasurement(ResultHandler onResult) {
    if (camera) camera->SetEnabled(true);
    // Kept in a member so that `OnDisable` can restore it if the routine does not get to its end.
    usualFrameRate = engine::Time::TargetFrameRate();
    engine::Time::SetTargetFrameRate(UncappedFrameRate);
    co_await engine::NextFrame();

    const double deadline = engine::Time::RealNow() + LongestSampling;
    float sum = 0;
    float frames = 0;
    while (frames < Duration() && engine::Time::RealNow() < deadline) {
        // Averages the rates of the single frames: 10, 20 and 20 ms give 100 + 50 + 50, and 200 /
        // 3 is about 67. A frame without a time step adds no rate but still counts.
        if (engine::Time::RealDelta() > 0) sum += 1 / engine::Time::RealDelta();
        co_await engine::NextFrame();
        ++frames;
    }
    RestoreFrameRate();
    Report(onResult, frames > 0 ? sum / std::min(frames, Duration()) : 0);
}

engine::Routine MeasurementGPU::Clean() {
    if (camera) camera->SetEnabled(false);
    co_await Measurement::Clean();
}

void MeasurementGPU::RestoreFrameRate() {
    // Taking the value out makes a second call, as from `OnDisable` after a finished test, do
    // nothing.
    const std::optional<int> usual = std::exchange(usualFrameRate, std::nullopt);
    // A rate that the game has chosen in the meantime stands.
    if (usual && engine::Time::TargetFrameRate() == UncappedFrameRate) engine::Time::SetTargetFrameRate(*usual);
}

void MeasurementRAM::Describe(engine::Type<MeasurementRAM>& type) {
    type.Base<Measurement>();
}

engine::Routine MeasurementRAM::RunMeasurement(ResultHandler onResult) {
    co_await engine::NextFrame();
    Report(onResult, static_cast<float>(engine::Device::MemoryMegabytes()));
}

}  // namespace Measurements

namespace Utilities {

void MaterialReplacement::Describe(engine::Type<MaterialReplacement>& type) {
    type.Field("sourceMaterial", &MaterialReplacement::sourceMaterial);
}

void MaterialReplacement::OnCreate() {
    if (!sourceMaterial) return;
    for (const auto& renderer : Owner().GetAllInChildren<engine::MeshRenderer>()) {
        // A copy for each renderer, so that a change to one does not show on the others.
        renderer->SetMaterial(std::make_shared<engine::Material>(*sourceMaterial));
    }
}

}  // namespace Utilities

}  // namespace Benchmarking
