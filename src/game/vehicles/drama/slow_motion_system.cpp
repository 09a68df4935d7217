/*
 * Slows game time when a collider enters a feeler box on the player's car, and restores it later.
 * Init picks one of two roles: the player's car runs the trigger and the timers, while a bot only
 * switches on its detectCollider. SlowMotionTrigger passes entries and exits to
 * SetActiveSlowMotion, where the cooldown can refuse a start and the minimum time a stop.
 * RunMaxTimer ends a slow motion that no exit has ended, and the end of a level loop forces a
 * stop. Both roles begin with DisableAll, so enabling a car again doesn't double its level
 * listeners.
 */
#include "game/vehicles/drama/slow_motion_system.h"

#include "engine/physics/collider.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/level/level_manager.h"
#include "game/vehicles/camera/car_camera_manager.h"
#include "game/vehicles/car/vehicle.h"

using Managers::LevelManager;

namespace {

const GlobalConfigSO& Config() {
    return *GameManager::Instance->Config();
}

// Does nothing at its end: minTimer and cooldownTimer matter only through whether they still run.
engine::Routine Timer(float realSeconds) {
    co_await engine::RealSeconds(realSeconds);
}

engine::Ref<engine::Collider> AddHiddenBox(engine::Object& car, const char* name, const engine::Vec3& size,
                                           const engine::Vec3& center) {
    const auto object = engine::Object::Create(name, &car);
    // Switched off before the collider is added, so the box can touch nothing until a role
    // switches it on.
    object->SetActive(false);
    object->SetLayer(engine::Layers::Find("SlowMotion"));
    const auto box = object->Add<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    return box;
}

}  // namespace

void SlowMotionSystem::Describe(engine::Type<SlowMotionSystem>& type) {
    type.Field("trigger", &SlowMotionSystem::trigger);
    type.Field("detectCollider", &SlowMotionSystem::detectCollider);
    type.Field("fadeToSM", &SlowMotionSystem::fadeToSM);
    type.Field("fadeOutSM", &SlowMotionSystem::fadeOutSM);
}

void SlowMotionSystem::Init(engine::Ref<QNVehiclePhysics::Vehicle> vehicle) {
    if (vehicle->IsPlayer()) return EnableSystemPlayer(vehicle->GetCarCameraManager());
    EnableSystemBot();
    // A destroyed bot loses its box, and needs it back when it is used again.
    vehicle->OnRepair.RemoveAll(this);
    vehicle->OnRepair.Add(this, &SlowMotionSystem::EnableSystemBot);
}

void SlowMotionSystem::EnableSystemPlayer(engine::Ref<CarCameraManager> carCameraManager) {
    DisableAll();
    SetEnabled(true);
    ccm = carCameraManager;
    // Inactive children count too, because the trigger's object stays switched off until its Init.
    if (!trigger) trigger = Owner().GetInChildren<SlowMotionTrigger>(engine::Inactive::Include);
    trigger->Init(this);
    LevelManager::InstanceInitialized.Add(this, &SlowMotionSystem::StopAtLoopEnd);
    StopAtLoopEnd();
}

void SlowMotionSystem::EnableSystemBot() {
    DisableAll();
    detectCollider->Owner().SetActive(true);
}

void SlowMotionSystem::DisableAll() {
    if (trigger) trigger->Owner().SetActive(false);
    if (detectCollider) detectCollider->Owner().SetActive(false);
    SetEnabled(false);
    cooldownTimer.Stop();
    LevelManager::InstanceInitialized.RemoveAll(this);
    if (LevelManager::Instance) LevelManager::Instance->OnLevelLoopEnd.RemoveAll(this);
}

void SlowMotionSystem::CreateTriggerCollider() {
    // Spans 0 to 4 along z but only 0.25 to each side, so it reaches ahead of the car and not
    // beside it. The other box is wider, 1 to each side, with z from -0.5 to 2.5.
    const auto feeler = AddHiddenBox(Owner(), "Trigger Slow Motion", {0.5f, 1, 4}, {0, 1, 2});
    feeler->SetTrigger(true);
    trigger = feeler->Owner().Add<SlowMotionTrigger>();
    detectCollider = AddHiddenBox(Owner(), "Colider Slow Motion", {2, 1, 3}, {0, 1, 1});
}

void SlowMotionSystem::StopAtLoopEnd() {
    if (const auto level = LevelManager::Instance) {
        // This runs on enabling and again whenever a level manager announces itself, so the
        // earlier listener has to go first, or one loop end would stop twice.
        level->OnLevelLoopEnd.RemoveAll(this);
        level->OnLevelLoopEnd.Add(this, &SlowMotionSystem::ForceStopSlowMotion);
    }
}

void SlowMotionSystem::OnDestroy() {
    const auto game = GameManager::Instance;
    // Only a car that is itself slowing the game has something to undo. The fade of 0 brings the
    // scale back at once.
    if (!isInSlowMotion || !game) return;
    game->UnblockCameraChanges();
    if (game->IsActiveAndEnabled()) game->SetTimeScalePercent(1, 0);
}

void SlowMotionSystem::SetActiveSlowMotion(bool state) {
    if (!GameManager::Instance->SlowMotionOn()) return;
    if (state) {
        StartSlowMotion();
    } else {
        StopSlowMotion(false);
    }
}

bool SlowMotionSystem::CheckIf_CanStart() const {
    // Asks for the game-wide state, not this component's own flag.
    return !GameManager::Instance->IsInSlowMotion() && !cooldownTimer.IsRunning();
}

bool SlowMotionSystem::IsAnyInsideTrigger() const {
    return trigger && trigger->IsOccupied();
}

void SlowMotionSystem::StartSlowMotion() {
    // Restarted before the check, so a rival that enters during a slow motion renews the minimum
    // time although the rest of the start is skipped.
    Restart(minTimer, Timer(Config().SlowMotionMinTime_collision()));
    if (!CheckIf_CanStart()) return;

    Restart(maxTimer, RunMaxTimer());
    isInSlowMotion = true;
    if (ccm) ccm->SetActiveSlowMotionCamera(true);
    GameManager::Instance->BlockCameraChanges();
    GameManager::Instance->SetTimeScalePercent(Config().SlowMotionPercent_collision(), fadeToSM);
}

void SlowMotionSystem::StopSlowMotion(bool forceStop) {
    // A refused exit isn't remembered: the slow motion then lasts until a later exit, a forced
    // stop or the end of RunMaxTimer.
    if (!forceStop && !CheckIf_CanStop()) return;

    isInSlowMotion = false;
    GameManager::Instance->UnblockCameraChanges();
    if (ccm) ccm->SetActiveSlowMotionCamera(false);
    GameManager::Instance->SetTimeScalePercent(1, fadeOutSM);
    minTimer.Stop();
    maxTimer.Stop();
    // Counts from the start of the fade back, not from its end.
    Restart(cooldownTimer, Timer(Config().SlowMotionCooldown_collision()));
}

void SlowMotionSystem::Restart(engine::RoutineHandle& timer, engine::Routine routine) {
    timer.Stop();
    // On an inactive object the timer stays stopped, which the checks read as run out.
    if (Owner().IsActiveInHierarchy()) timer = Start(std::move(routine));
}

engine::Routine SlowMotionSystem::RunMaxTimer() {
    co_await engine::RealSeconds(Config().SlowMotionMaxTime_collision());
    // A rival that came late has its minimum time too, and a pause must not be undone.
    co_await engine::Until([this] { return !minTimer.IsRunning() && engine::Time::Scale() > 0; });
    SetActiveSlowMotion(false);
}

void SlowMotionTrigger::Init(engine::Ref<SlowMotionSystem> system) {
    smSys = system;
    Owner().SetActive(true);
}

bool SlowMotionTrigger::IsOccupied() const {
    // A collider that was destroyed or switched off inside can still be listed, so the length of
    // the list alone doesn't tell whether a rival is there.
    return std::ranges::any_of(listOfColliders,
                               [](const auto& inside) { return inside && inside->IsActiveAndEnabled(); });
}

void SlowMotionTrigger::OnTriggerEnter(engine::Collider& other) {
    smSys->SetActiveSlowMotion(true);
    // A box that was switched off inside never reported its exit.
    std::erase(listOfColliders, &other);
    listOfColliders.emplace_back(&other);
}

void SlowMotionTrigger::OnTriggerExit(engine::Collider& other) {
    smSys->SetActiveSlowMotion(false);
    std::erase(listOfColliders, &other);
}
