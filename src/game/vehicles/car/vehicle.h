#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/physics/contact.h"
#include "game/vehicles/car/collision_info.h"
#include "game/vehicles/car/wheel.h"
#include "game/vehicles/path/special_segments.h"

class AttributeHolder;
class CarCameraManager;
class SlowMotionSystem;
class SoundController;
enum class EndReason;
enum class FaceType;
enum class PartType;

namespace engine {
class Animator;
class ParticleSystem;
class Sprite;
}  // namespace engine

namespace QNVehiclePhysics {

class BaseDeformable;
class MeshDeformerSetup;
class VehicleCollisionParticles;
class VehiclePart;
class VehiclePartWheel;
class VehicleSplineFollow;

/// A car, the player's or a bot. It drives by itself at the speed of its stretch of road, steered by its path follower.
/// Speeds are in km/h.
class Vehicle : public engine::Component, public engine::ContactListener {
public:
    using Wheel = QNVehiclePhysics::Wheel;

    /// A brake value that leaves the brake as it is.
    static constexpr float KeepBrake = -1;

    static void Describe(engine::Type<Vehicle>& type);

    bool IsBot() const { return !isPlayer; }
    bool IsDestroyed() const { return isDestroyed; }
    bool IsAlive() const { return !isDestroyed; }
    bool AnyWhlOnGround() const;
    /// Only motion towards positive x or z counts.
    bool IsMovingXZ();
    /// Works before the car was first active, too.
    engine::Ref<engine::Body> GetBody();
    float GetCurrSpeed() const { return currSpeed; }
    float GetCurrSpeedINT() const { return engine::Round(currSpeed); }

    // The values of the present segment, or the car's own where that leaves them open.
    int GetDestSpeed() const;
    int GetCurrDefaultSpeed() const;
    int GetCurrSpeedInput() const;
    int GetMinSpeed() const;
    float GetAcceleration() const;
    float GetBrakePower() const;
    /// Null for none. The row is copied.
    void SetSegment(const CourseSpline::OffsetRange* segment);

    void StartEngine();
    /// A bot freezes at once; the player's car brakes first.
    void StopEngine();
    void StartCarIdle();
    void StartEngineFromTap();

    /// Brings it to rest and forgets its run, before it is placed anew. Health and damage stay in either case.
    void ResetAll(bool healUp, bool stopEngine);
    void ResetRigidBody();
    /// Lowers it until a wheel touches the ground.
    void SnapToGround();

    void SetAxis(float steer, float newThrottle, float newBrake);
    /// Reads the stick or the keys. The game steers by lanes and does not call this; a host may, once a frame.
    void UpdateInputs();
    void BlockInput(bool state) { inputBlocked = state || IsBot(); }
    void BlockInput(bool horizontalBlocked, bool verticalBlocked, bool changeVisibility);
    std::pair<bool, bool> GetBlockedInputs() const { return {inputBlocked_Horizontal, inputBlocked_Vertical}; }
    float GetThrottle() const { return throttle; }
    float GetRawThrottleInput() const { return throttleInput; }
    float GetBrake() const { return brake; }
    float GetRawBrakeInput() const { return brakeInputValue; }
    float GetSteerInput() const { return steerInput; }

    float GetHP() const;
    float GetMaxHP() const;
    void SetHP(float value);
    /// Full health; brings a destroyed car back to life.
    void ResetHP();
    void TakeDamage(float damage);
    /// Damage from a trap or a prop, which the parts and panels feel too.
    void TakeDamage(float damage, engine::Ref<engine::Object> enemy, const engine::Vec3& colPoint);
    void DestroyCar(EndReason reason);
    /// A deadly hit on the nose, for trying things out.
    void DestroyEditor();

    /// Restores health, parts and panels.
    void RestoreAllParts();
    /// The same, and the condition of every group of parts. Fuel stays as it is.
    void RepairAll();
    void RestoreDetachedParts();
    void RepairPart(PartType partType, float repairValue);
    /// Makes the parts that have come off its children again, so that they go when it goes.
    void ConnectAllParts();
    void SavePartsState();
    void SetSavedPartsState();
    /// Fills the lists of parts, wheels and panels from its descendants. Creation does this.
    void FindAllPartsWheelsDeformables();

    engine::Event<CollisionInfo> OnVehicleCollision;
    engine::Event<EndReason> OnVehicleDestroyed;
    /// With the health after a hit.
    engine::Event<float> OnHpChange;
    /// True when the engine was stopped, false when it was started.
    engine::Event<bool> OnKinematicChange;
    engine::Event<> OnReset;
    engine::Event<> OnRepair;

    /// Raised when a car's health changed; the HUD redraws the player's, whichever car it was.
    static inline engine::Event<> HealthChanged;
    /// Raised when the player's car has its health reset.
    static inline engine::Event<> PlayerHealthReset;
    /// Raised when the player's input is locked: horizontal blocked, vertical blocked, change of visibility.
    static inline engine::Event<bool, bool, bool> PlayerInputBlocked;

    /// Makes it the player's car: the first row of the score list, the player's face, and the engine off until the run
    /// starts.
    void MarkAsPlayer();
    void MarkAsBot() { isPlayer = false; }
    /// A trap drives it; the pool does not hand it out meanwhile.
    void TakeForTrap() { isUsedByTrap = true; }
    void ReleaseFromTrap() { isUsedByTrap = false; }
    /// Detaches a wheel that has come off, or attaches it again. An index outside the list is an error.
    void DetachWheel(int index);
    void AttachWheel(int index);
    /// Whether a change of gear waits for its sound. Taking it clears the request and notes the sound as played.
    bool TakeGearShift();

    const std::string& VehicleName() const { return vehicleName; }
    int VehicleID() const { return vehicleID; }
    const std::shared_ptr<engine::Sprite>& VehIcon() const { return vehIcon; }
    bool IsPlayer() const { return isPlayer; }
    bool IsUsedByTrap() const { return isUsedByTrap; }
    bool IsDriving() const { return isDriving; }
    EndReason GetEndReason() const { return endReason; }
    float CurrentHp() const { return currentHp; }
    const engine::Ref<VehicleSplineFollow>& Spline() const { return spline; }
    const engine::Ref<engine::Collider>& Attacker() const { return attacker; }
    const engine::Ref<AttributeHolder>& AttHolder() const { return attHolder; }
    const engine::Ref<SoundController>& GetSoundController() const { return soundController; }
    const engine::Ref<CarCameraManager>& GetCarCameraManager() const { return carCameraManager; }
    const engine::Ref<SlowMotionSystem>& GetSlowMotionSystem() const { return slowMotionSystem; }
    const std::shared_ptr<MeshDeformerSetup>& DeformSetup() const { return deformSetup; }
    const std::vector<Wheel>& Wheels() const { return wheels; }
    const std::vector<engine::Ref<VehiclePart>>& PartsList() const { return partsList; }
    const std::vector<engine::Ref<VehiclePartWheel>>& PartWheels() const { return partWheels; }
    int SpeedDefault() const { return speedDefault; }
    int SpeedInput() const { return speedInput; }
    int SpeedMin() const { return speedMin; }
    float BrakingDefault() const { return brakingDefault; }
    engine::Vec3 WorldVelocity() const { return worldVelocity; }
    bool IsOnGround() const { return isOnGround; }
    const std::string& GroundName() const { return groundName; }

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;
    void OnContact(const engine::Contact& contact) override;

    static void SetAllEnabled(const std::vector<engine::Ref<engine::Component>>& components, bool enable);
    void OnGetCashFrom();
    void SetHealth(float value);
    void ShowHealth() const;
    void UpdateGroundName();
    void UpdateStopLights();

    void ControlSpeed();
    void ApplyForceToReachVelocity(engine::Vec3 target, float strength);
    void StepWheels();
    void StabiliseRoll();

    bool IsCollisionLegit(const engine::Contact& contact);
    void AcceptHit(const engine::Contact& contact);
    engine::Ref<engine::Object> FindRealEnemy(const engine::Contact& contact);
    float GetDamageValue(float hitForce) const;
    void ManageCollision();
    void PushOut();
    void SpawnStuff();
    engine::Routine DropParts(engine::Vec3 from, float hitForce);
    void UpdateCollisionFrame();

    /// The key of its saved attributes.
    std::string vehicleName;
    /// Its row in the score list; 0 for the player.
    int vehicleID = 0;
    FaceType driver{};
    std::shared_ptr<engine::Sprite> vehIcon;
    bool isPlayer = false;
    bool isUsedByTrap = false;
    /// Whether the engine runs.
    bool isDriving = true;
    bool isDestroyed = false;
    EndReason endReason{};
    /// A bot's health; the player's is an attribute.
    float basicHP = 100;
    float currentHp = 100;

    engine::Ref<VehicleSplineFollow> spline;
    engine::Ref<engine::Collider> attacker;
    engine::Ref<AttributeHolder> attHolder;
    engine::Ref<SoundController> soundController;
    engine::Ref<CarCameraManager> carCameraManager;
    engine::Ref<SlowMotionSystem> slowMotionSystem;
    std::shared_ptr<MeshDeformerSetup> deformSetup;
    /// The front pair comes first.
    std::vector<Wheel> wheels;
    std::vector<engine::Ref<VehiclePart>> partsList;
    std::vector<engine::Ref<VehiclePartWheel>> partWheels;
    std::vector<engine::Ref<BaseDeformable>> deformableParts;

    int speedDefault = 100;
    int speedInput = 120;
    int speedMin = 20;
    float accelerationDefault = 0.5f;
    float accelerationInput = 1;
    float brakingDefault = 2;
    float brakingInput = 2;
    // Added to the target speed, the acceleration and the braking.
    int speedEQ = 0;
    float accelerationEQ = 0;
    float brakingEQ = 0;

    float currSpeed = 0;
    /// In m/s, as of the last physics step.
    engine::Vec3 worldVelocity;
    /// 1 while its destination lies ahead, -1 while it lies behind.
    float throttle = 0;
    float brake = 0;
    float turnDir = 0;
    /// Whether all wheels touch the ground.
    bool isOnGround = false;
    int wheelsOnGround = 0;
    /// The physics material of the road below; empty unless all wheels touch the ground.
    std::string groundName;

    bool inputBlocked = false;
    bool inputBlocked_Horizontal = false;
    bool inputBlocked_Vertical = false;
    // Nothing asks for a change of gear yet; the sound controller still answers a request with `soundPlayed`.
    bool shiftTriggered = false;
    bool soundPlayed = false;

    std::shared_ptr<VehicleSetup> setup;
    engine::Ref<engine::Object> centerOfMass;
    /// Plays while the car waits for the first tap.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ParticleSystem> particleOnUpdateCounter_Hit;
    std::vector<engine::Ref<engine::Component>> componentsDisabledOnDestroyVeh;
    std::vector<engine::Ref<engine::Component>> componentsEnabledOnStartEngine;
    float brakingAfterLimit = 2;
    float maxTorque = 500;
    float steerPower = 25;
    float frontGrip = 1;
    float rearGrip = 1;
    /// What the wheels touch.
    engine::LayerMask layerMask;
    float suspensionLength = 0.5f;
    float suspensionSpring = 20000;
    /// Raises the tyres' forces by a quarter of this many metres, so that the body leans less.
    float stability = 1;
    /// The share of its roll that a car on two wheels or fewer loses in a step.
    float angularStability = 0.9f;
    /// For how many frames a hit shields it from the next.
    int nextCollisionFrame = 10;
    /// Whether the Q key stops the engine.
    bool debugWithStopKey = true;

    engine::Ref<engine::Body> rBody;
    engine::Ref<VehicleCollisionParticles> collisionParticles;
    std::optional<CourseSpline::OffsetRange> currSegment;
    /// The speed controller's last aim and strength.
    engine::Vec3 velocityNew;
    float force = 0;
    /// The roll stabiliser is armed once the car has stood on all wheels.
    bool activeHelpers = false;

    float steerInput = 0;
    float throttleInput = 0;
    float brakeInputValue = 0;
    bool forwardInput = false;
    bool backInput = false;
    std::optional<engine::Color> stopLightColor;

    CollisionInfo collisionInfo;
    int collisionFrame = 0;
    bool enableCollision = true;
    bool duringCollision = false;
    bool cooldownDropEnded = true;
};

}  // namespace QNVehiclePhysics
