#pragma once

#include <vector>

#include "engine/physics/contact.h"
#include "engine/scene/component.h"

class CarCameraManager;
class SlowMotionTrigger;

namespace QNVehiclePhysics {
class Vehicle;
}

/// Slows the game just before the player's car meets a rival. On the player's car it listens to a trigger in front; on
/// a bot it only shows the box that this trigger looks for. Its timers run on real time.
class SlowMotionSystem final : public engine::Component {
public:
    static void Describe(engine::Type<SlowMotionSystem>& type);

    void Init(engine::Ref<QNVehiclePhysics::Vehicle> vehicle);
    void EnableSystemPlayer(engine::Ref<CarCameraManager> carCameraManager);
    void EnableSystemBot();
    void DisableAll();
    /// Makes the trigger and the box, both switched off, for a car whose template has neither.
    void CreateTriggerCollider();

    /// Asks for a start or a stop, if the game uses slow motion at all.
    void SetActiveSlowMotion(bool state);
    void StartSlowMotion();
    /// Unless it is forced, a stop is refused during the minimum time.
    void StopSlowMotion(bool forceStop);
    void ForceStopSlowMotion() { StopSlowMotion(true); }
    void DisableSlowMotion_OnSkip() { StopSlowMotion(true); }

    bool CheckIf_CanStart() const;
    bool CheckIf_CanStop() const { return isInSlowMotion && !minTimer.IsRunning(); }
    bool IsInSlowMotion() const { return isInSlowMotion; }
    bool IsAnyInsideTrigger() const;

private:
    void OnDestroy() override;
    void StopAtLoopEnd();
    void Restart(engine::RoutineHandle& timer, engine::Routine routine);
    engine::Routine RunMaxTimer();

    engine::Ref<SlowMotionTrigger> trigger;
    engine::Ref<engine::Collider> detectCollider;
    float fadeToSM = 1;
    float fadeOutSM = 1;

    engine::Ref<CarCameraManager> ccm;
    engine::RoutineHandle minTimer;
    engine::RoutineHandle maxTimer;
    engine::RoutineHandle cooldownTimer;
    bool isInSlowMotion = false;
};

/// The box in front of the player's car that tells its system of rivals.
class SlowMotionTrigger final : public engine::Component, public engine::TriggerListener {
public:
    /// Also switches the box on.
    void Init(engine::Ref<SlowMotionSystem> system);
    bool IsOccupied() const;

private:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    engine::Ref<SlowMotionSystem> smSys;
    std::vector<engine::Ref<engine::Collider>> listOfColliders;
};
