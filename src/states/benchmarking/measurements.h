#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <thread>

#include "engine/scene/component.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

namespace Benchmarking {

namespace Measurements {

/// One test of the benchmark. The base measures nothing and reports 0.
class Measurement : public engine::Component {
public:
    using ResultHandler = std::function<void(const std::string& parameterId, float value)>;

    static void Describe(engine::Type<Measurement>& type);

    const std::string& ParameterID() const { return parameterId; }
    float Duration() const { return duration; }

    virtual engine::Routine RunMeasurement(ResultHandler onResult);
    virtual engine::Routine Clean();

protected:
    void Report(const ResultHandler& onResult, float value) const;

private:
    std::string parameterId;
    float duration = 0;
};

/// Reports how many millions the spare cores can count in `duration` seconds. On the virtual clock, where nothing can
/// be measured, no core counts.
class MeasurementCPU : public Measurement {
public:
    /// A thread that counts from its construction until it is evaluated or destroyed.
    class ThreadTicks {
    public:
        ThreadTicks();
        ~ThreadTicks() { Evaluate(); }

        std::uint64_t Evaluate();

    private:
        std::atomic<bool> isStopped = false;
        std::uint64_t ticks = 0;
        std::thread thread;
    };

    static void Describe(engine::Type<MeasurementCPU>& type);

    engine::Routine RunMeasurement(ResultHandler onResult) override;

private:
    void OnDisable() override { workers.clear(); }
    void OnQuit() override { workers.clear(); }

    std::list<ThreadTicks> workers;
};

/// Reports the mean frame rate over `duration` frames, with its camera drawing and the frame rate all but uncapped.
class MeasurementGPU : public Measurement {
public:
    static void Describe(engine::Type<MeasurementGPU>& type);

    engine::Routine RunMeasurement(ResultHandler onResult) override;
    engine::Routine Clean() override;

private:
    void OnDisable() override { RestoreFrameRate(); }
    void RestoreFrameRate();

    engine::Ref<engine::Camera> camera;
    std::optional<int> usualFrameRate;
};

/// Reports the device's memory in megabytes.
class MeasurementRAM : public Measurement {
public:
    static void Describe(engine::Type<MeasurementRAM>& type);

    engine::Routine RunMeasurement(ResultHandler onResult) override;
};

}  // namespace Measurements

namespace Utilities {

/// Gives every mesh renderer on and below its object a copy of one material.
class MaterialReplacement : public engine::Component {
public:
    static void Describe(engine::Type<MaterialReplacement>& type);

private:
    void OnCreate() override;

    std::shared_ptr<engine::Material> sourceMaterial;
};

}  // namespace Utilities

}  // namespace Benchmarking
