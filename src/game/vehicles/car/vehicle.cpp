/*
 * Sets up a car, refreshes its state in each frame, and carries out its starts, stops, resets and
 * repairs. Creation readies the wheels and collects parts and panels; each frame then uses the
 * wheels' ground contact to tell whether the car stands and on what. Health has two stores, an
 * attribute for the player and a plain number for a bot, and the health methods choose between
 * them by isPlayer. ResetAll deals with motion and the run, ResetHP and RepairAll with health and
 * damage, so a full fresh start takes both.
 */
#include "game/vehicles/car/vehicle.h"

#include "engine/animation/animator.h"
#include "engine/canvas/sprite.h"
#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/physics/casts.h"
#include "engine/render/particle_system.h"
#include "engine/scene/instantiate.h"
#include "game/flow/audio/sound_controller.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/references_so.h"
#include "game/flow/enums.h"
#include "game/flow/helpers/extension_methods.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/flow/progress/parts.h"
#include "game/vehicles/camera/car_camera_manager.h"
#include "game/vehicles/car/input_manager.h"
#include "game/vehicles/car/vehicle_setup.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "game/vehicles/damage/mesh_deformer.h"
#include "game/vehicles/damage/vehicle_part.h"
#include "game/vehicles/drama/slow_motion_system.h"
#include "game/vehicles/drama/vehicle_particles.h"
#include "game/vehicles/shared/layer_mask_id.h"

namespace QNVehiclePhysics {
namespace {

using engine::Ref;

/// What a bot is reset to, whatever its maximum.
constexpr float BotResetHealth = 100;
constexpr float FullRepair = 1;

}  // namespace

void Vehicle::Describe(engine::Type<Vehicle>& type) {
    type.Field("vehicleName", &Vehicle::vehicleName);
    type.Field("vehicleID", &Vehicle::vehicleID);
    type.Field("driver", &Vehicle::driver);
    type.Field("vehIcon", &Vehicle::vehIcon);
    type.Field("isPlayer", &Vehicle::isPlayer);
    type.Field("isDriving", &Vehicle::isDriving);
    type.Field("basicHP", &Vehicle::basicHP);
    type.Field("currentHp", &Vehicle::currentHp);
    type.Field("spline", &Vehicle::spline);
    type.Field("attacker", &Vehicle::attacker);
    type.Field("attHolder", &Vehicle::attHolder);
    type.Field("soundController", &Vehicle::soundController);
    type.Field("carCameraManager", &Vehicle::carCameraManager);
    type.Field("deformSetup", &Vehicle::deformSetup);
    type.Field("setup", &Vehicle::setup);
    type.Field("centerOfMass", &Vehicle::centerOfMass);
    type.Field("animator", &Vehicle::animator);
    type.Field("particleOnUpdateCounter_Hit", &Vehicle::particleOnUpdateCounter_Hit);
    type.Field("componentsDisabledOnDestroyVeh", &Vehicle::componentsDisabledOnDestroyVeh);
    type.Field("componentsEnabledOnStartEngine", &Vehicle::componentsEnabledOnStartEngine);
    type.Field("wheels", &Vehicle::wheels);
    type.Field("speedDefault", &Vehicle::speedDefault);
    type.Field("speedInput", &Vehicle::speedInput);
    type.Field("speedMin", &Vehicle::speedMin);
    type.Field("speedEQ", &Vehicle::speedEQ);
    type.Field("accelerationDefault", &Vehicle::accelerationDefault);
    type.Field("accelerationInput", &Vehicle::accelerationInput);
    type.Field("accelerationEQ", &Vehicle::accelerationEQ);
    type.Field("brakingDefault", &Vehicle::brakingDefault);
    type.Field("brakingInput", &Vehicle::brakingInput);
    type.Field("brakingAfterLimit", &Vehicle::brakingAfterLimit);
    type.Field("brakingEQ", &Vehicle::brakingEQ);
    type.Field("maxTorque", &Vehicle::maxTorque);
    type.Field("steerPower", &Vehicle::steerPower);
    type.Field("frontGrip", &Vehicle::frontGrip);
    type.Field("rearGrip", &Vehicle::rearGrip);
    type.Field("layerMask", &Vehicle::layerMask);
    type.Field("suspensionLength", &Vehicle::suspensionLength);
    type.Field("suspensionSpring", &Vehicle::suspensionSpring);
    type.Field("stability", &Vehicle::stability);
    type.Field("angularStability", &Vehicle::angularStability);
    type.Field("nextCollisionFrame", &Vehicle::nextCollisionFrame);
    type.Field("debugWithStopKey", &Vehicle::debugWithStopKey);
    type.Method("RepairAll", &Vehicle::RepairAll);
}

void Vehicle::OnCreate() {
    // A car without wheels may lack a setup. With wheels, creation fails here, before FitTo is
    // handed an empty one.
    if (!setup && !wheels.empty()) throw std::logic_error("A car with wheels needs a setup.");
    spline->SetVehicle(this);
    if (GameManager::Instance->SlowMotionOn()) slowMotionSystem = Get<SlowMotionSystem>();
    if (centerOfMass) GetBody()->SetCenterOfMass(centerOfMass->LocalPosition());

    for (Wheel& wheel : wheels) {
        wheel.FitTo(GetBody(), setup, layerMask, suspensionLength, suspensionSpring);
        // Stores what SetToInitPos goes back to in ResetAll, so it follows the fitting.
        wheel.SaveInitPos();
        wheel.SetUseJobs(true);
    }
    FindAllPartsWheelsDeformables();

    if (const Ref<engine::Object> effect = GameManager::Instance->References()->CollisionParticles()) {
        collisionParticles = engine::Instantiate(effect, {.parent = &Owner()})->Get<VehicleCollisionParticles>();
    }
}

void Vehicle::OnFirstFrame() {
    // Bots get this too, so it stands before the check for the player.
    if (slowMotionSystem) slowMotionSystem->Init(this);
    if (!isPlayer) return;
    GameManager::OnVehicleLoaded(this);
    Managers::LevelManager::OnUpdateCounter.Add(this, &Vehicle::OnGetCashFrom);
    ShowHealth();
}

void Vehicle::OnFrame() {
    if (debugWithStopKey && engine::Input::WasReleased(engine::Key::Q)) StopEngine();
    // An empty list also gives true: a car without wheels counts as on the ground, though its
    // ground name stays empty because no wheel is found.
    isOnGround = std::ranges::all_of(wheels, &Wheel::IsOnGround);
    // Takes the speed along the car's own forward axis, without its sign. Sliding sideways adds
    // nothing, and reversing at 5 m/s passes on the same 5 as driving forward.
    if (soundController) soundController->UpdateSpeed(std::abs(engine::Dot(GetBody()->Velocity(), Owner().Forward())));
    UpdateCollisionFrame();
    UpdateGroundName();

    // In each frame and not each step, so that the wheels turn smoothly in slow motion.
    if (isDestroyed) return;
    for (const Wheel& wheel : wheels) wheel.UpdateVisual(engine::Time::Delta());
}

void Vehicle::MarkAsPlayer() {
    vehicleID = 0;
    isPlayer = true;
    isDriving = false;
    driver = FaceType::T;
}

void Vehicle::DetachWheel(int index) {
    wheels.at(index).Detach();
}

void Vehicle::AttachWheel(int index) {
    wheels.at(index).Attach();
}

bool Vehicle::TakeGearShift() {
    if (!shiftTriggered) return false;
    shiftTriggered = false;
    soundPlayed = true;
    return true;
}

void Vehicle::OnDestroy() {
    if (isPlayer && GameManager::Instance) GameManager::OnVehicleUnloaded();
}

Ref<engine::Body> Vehicle::GetBody() {
    if (!rBody) rBody = Get<engine::Body>();
    return rBody;
}

// Relies on this frame's isOnGround, so OnFrame sets that first. All wheels must touch something,
// but one on the track layer is enough to give the name, and the first such wheel in the list
// decides.
void Vehicle::UpdateGroundName() {
    // The wheels have just probed the ground, so one more ray is not needed to tell what it is.
    const auto onTrack = [](const Wheel& wheel) {
        return wheel.Ground() && wheel.Ground()->Owner().Layer() == LayerMaskID::Track();
    };
    const auto wheel = std::ranges::find_if(wheels, onTrack);
    if (!isOnGround || wheel == wheels.end()) return groundName.clear();
    if (const std::string& name = wheel->Ground()->Material().name; groundName != name) groundName = name;
}

void Vehicle::OnGetCashFrom() {
    if (particleOnUpdateCounter_Hit) particleOnUpdateCounter_Hit->Play();
}

// Empty entries in the list are skipped.
void Vehicle::SetAllEnabled(const std::vector<Ref<Component>>& components, bool enable) {
    for (const Ref<Component>& component : components) {
        if (component) component->SetEnabled(enable);
    }
}

void Vehicle::StartEngine() {
    // Forces do not move a kinematic body, so it is released before the car counts as driving.
    GetBody()->SetKinematic(false);
    OnKinematicChange.Raise(false);
    isDriving = true;
    if (isPlayer) {
        spline->SetCor_CheckingStuck(true);
        if (GameManager::Instance->UseMethod3()) spline->UpdateDataKDTree(true);
    }
    SetAllEnabled(componentsEnabledOnStartEngine, true);
}

void Vehicle::StopEngine() {
    isDriving = false;
    SetAllEnabled(componentsEnabledOnStartEngine, false);
    // A destroyed car skips both the freeze and the event here. The player's wreck is frozen at
    // the end of this method, while a bot's wreck keeps the physics state that it has.
    if (!isDestroyed) {
        if (IsBot()) GetBody()->SetKinematic(true);
        OnKinematicChange.Raise(true);
    }
    if (!isPlayer) return;

    StopAllRoutines();
    // The drop that was just stopped cannot end its own cooldown any more.
    cooldownDropEnded = true;
    spline->OnStopEngine();
    spline->ResetOnStopEngine();
    if (isDestroyed) {
        // GetBody also fills rBody if it was still empty, so the next line can use the field
        // directly.
        GetBody()->SetKinematic(true);
        ExtensionMethods::Reset(*rBody);
    }
}

void Vehicle::StartCarIdle() {
    if (animator) animator->SetEnabled(true);
}

void Vehicle::StartEngineFromTap() {
    // Removed before the start, so that later touches do not start the engine again.
    if (InputManager::Instance) InputManager::Instance->OnTouchBegan.Remove(this, &Vehicle::StartEngineFromTap);
    if (animator) animator->SetEnabled(false);
    StartEngine();
}

void Vehicle::ResetRigidBody() {
    throttle = turnDir = brake = 0;
    GetBody()->SetVelocity({});
    GetBody()->SetAngularVelocity({});
}

// Healing up heals nothing: a reset leaves health and damage to `ResetHP` and `RepairAll`.
void Vehicle::ResetAll(bool /*healUp*/, bool stopEngine) {
    // Stopping the player's car also ends its routines and resets its path follower. Without
    // stopEngine these run on, and only the state below is cleared.
    if (stopEngine) StopEngine();
    ResetRigidBody();
    // Listeners run while the segment, the end reason and currSpeed still hold the old run's
    // values; the body's velocity is already zero.
    OnReset.Raise();
    for (Wheel& wheel : wheels) wheel.SetToInitPos();
    ExtensionMethods::Reset(*GetBody());

    // With no segment, the car's own speeds apply until SetSegment supplies a new row.
    currSegment.reset();
    isUsedByTrap = false;
    endReason = EndReason::None;
    velocityNew = worldVelocity = {};
    if (soundController) soundController->UpdateSpeed(0);
    currSpeed = 0;
    activeHelpers = false;
    cooldownDropEnded = true;
}

float Vehicle::GetHP() const {
    return isPlayer ? attHolder->GetHealthValue() : currentHp;
}

float Vehicle::GetMaxHP() const {
    return isPlayer ? attHolder->GetHealthMaxValue() : basicHP;
}

void Vehicle::SetHealth(float value) {
    if (isPlayer) {
        // The player's value is passed on as it is; any limit is up to the attribute.
        attHolder->GetAttribute(AttributeType::Health)->SetNewCurrValue(value);
    } else {
        // Floored at zero but not capped at basicHP: -20 is stored as 0, and 250 as 250.
        currentHp = std::max(value, 0.0f);
    }
}

void Vehicle::ShowHealth() const {
    HealthChanged.Raise();
}

void Vehicle::SetHP(float value) {
    SetHealth(value);
    ShowHealth();
}

void Vehicle::ResetHP() {
    // StopEngine branches on this flag. To freeze a destroyed player's car, it has to run before
    // the flag is cleared; afterwards it treats the car as a living one and leaves the body free.
    isDestroyed = false;
    // Goes through SetHealth and not SetHP, so HealthChanged is not raised; the events below
    // announce the reset. A bot with a basicHP of 300 comes back with 100.
    SetHealth(isPlayer ? GetMaxHP() : BotResetHealth);
    OnRepair.Raise();
    if (isPlayer) PlayerHealthReset.Raise();
    SetAllEnabled(componentsDisabledOnDestroyVeh, true);
}

void Vehicle::RestoreAllParts() {
    ResetHP();
    RestoreDetachedParts();
    for (const auto& panel : deformableParts) panel->Repair(FullRepair);
}

void Vehicle::RepairAll() {
    RestoreAllParts();
    const Ref<Parts> parts = Get<Parts>();
    // The condition of part groups is restored for the player alone. A bot is done once its
    // health, parts and panels are restored.
    if (!isPlayer || !parts) return;
    parts->Init();
    for (AttributeVehicleBase& group : parts->AttributesList()) {
        if (group.GetAttributeType() != AttributeTypeVehicle::Fuel) group.RestoreHealth(group.GetMaxValue());
    }
}

void Vehicle::RestoreDetachedParts() {
    for (const auto& part : partsList) part->Repair();
    for (const auto& wheel : partWheels) wheel->Restore();
}

void Vehicle::RepairPart(PartType partType, float repairValue) {
    for (const auto& panel : deformableParts) {
        // Several panels can share a type, and each of them gets the full repairValue. If none
        // matches, nothing happens.
        if (panel->PartType() == partType) panel->Repair(repairValue);
    }
}

void Vehicle::ConnectAllParts() {
    // Generic because the two lists hold different types. Empty references are skipped.
    const auto adopt = [this](const auto& parts) {
        for (const auto& part : parts) {
            if (part) part->Owner().SetParent(&Owner());
        }
    };
    adopt(partsList);
    adopt(partWheels);
}

// Covers the deformable panels only. Whether a part or wheel has come off is not saved, so
// SetSavedPartsState does not bring it back.
void Vehicle::SavePartsState() {
    for (const auto& panel : deformableParts) panel->SaveState();
}

void Vehicle::SetSavedPartsState() {
    for (const auto& panel : deformableParts) panel->SetSavedState();
}

void Vehicle::FindAllPartsWheelsDeformables() {
    // Inactive children are included, so parts that are hidden now can still be restored later. A
    // repeated call replaces the lists: a part that is no longer below the car by then drops out
    // and is not repaired or adopted any more.
    partsList = Owner().GetAllInChildren<VehiclePart>(engine::Inactive::Include);
    partWheels = Owner().GetAllInChildren<VehiclePartWheel>(engine::Inactive::Include);
    deformableParts = Owner().GetAllInChildren<BaseDeformable>(engine::Inactive::Include);
}

}  // namespace QNVehiclePhysics
