#pragma once

#include "engine/physics/contact.h"
#include "engine/scene/component.h"
#include "game/flow/traps/trap.h"

namespace engine {
class Camera;
}

namespace QNVehiclePhysics {

class TriggerCrashCamera;

/// The crash camera. It slows the game down, holds it slow and speeds it up again, past the game manager.
class VehicleCamera final : public engine::Component {
public:
    static void Describe(engine::Type<VehicleCamera>& type);

    /// Starts a ramp that holds for `time` real seconds. One that is running goes on beside it.
    void SetCrashCamera(float time, engine::Ref<engine::Object> pose, engine::Ref<TriggerCrashCamera> trigger);
    void SetTargetView(const engine::Vec3& position) { Owner().LookAt(position); }

    static inline engine::Ref<VehicleCamera> Instance;

private:
    void OnCreate() override;
    void OnDestroy() override;
    /// The scale that the game would have without the ramp.
    float RestingScale() const;
    /// A task, since the camera's object may be switched off on the way.
    engine::Task<> CrashCameraRoutine(float time, engine::Ref<TriggerCrashCamera> trigger);

    /// Whether it jumps to the trigger's pose.
    bool changeCamPos = false;
    float normalTimeScale = 1;
    int runningRamps = 0;
};

/// Starts the crash camera when the player's car enters.
class TriggerCrashCamera final : public engine::Component, public engine::TriggerListener {
public:
    static void Describe(engine::Type<TriggerCrashCamera>& type);

    /// The slow-motion ramp that it fired has begun, or has ended.
    void BeginRamp() { enableTrigger = true; }
    void EndRamp() { enableTrigger = false; }

private:
    void OnTriggerEnter(engine::Collider& other) override;

    /// From its firing to the end of the ramp.
    bool enableTrigger = false;
    float duration = 2;
    engine::Ref<engine::Object> cameraPosition;
};

}  // namespace QNVehiclePhysics

/// Switches cameras, or moves the follow camera, when the player's car enters during one of its laps.
class TriggerCameraStandalone final : public engine::Component, public engine::TriggerListener, public LoopRange {
public:
    static void Describe(engine::Type<TriggerCameraStandalone>& type);

    /// Makes a hidden camera below it, as the specific one that it changes to.
    void CreateCameraAsChild();

private:
    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    bool enableMainCamera = false;
    bool resetOffsetMainCamera = false;
    bool changeOffset = true;
    float backCamera = 20;
    float upCamera = 5;
    float rightCamera = 0;
    /// To one of the car's cameras.
    bool changeCameraTo = false;
    int indexCameraToActive = 0;
    /// To one of the level's.
    bool changeLevelCameraTo = false;
    int indexCameraToActive2 = 0;
    bool changeCameraToSpecific = false;
    engine::Ref<engine::Camera> customCamera;
};
