/*
 * Holds the trigger volumes that react to cars on the road: they start traps, wreck cars, put the
 * player back on the path, celebrate a record or call other components. Each one filters by tag,
 * and only TriggerKill can respond to rivals as well as the player. The collider that enters may
 * be just one part of a car, so TriggerKill looks for the vehicle among its parents.
 */
#include "game/flow/traps/triggers.h"

#include <algorithm>

#include "game/ads/qnsdk_wrapper.h"
#include "game/flow/audio/sound_bank_so.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/level_data.h"
#include "game/flow/progress/levels_helper.h"
#include "game/flow/traps/trap.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_spline_follow.h"

using Managers::LevelManager;

namespace {

constexpr float KillingDamage = 1000;
constexpr float ExclusionTime = 1;

bool IsPlayer(const engine::Collider& collider) {
    return collider.Owner().HasTag(GlobalString::Player);
}

}  // namespace

void TriggerStartAction::Describe(engine::Type<TriggerStartAction>& type) {
    type.Field("trap", &TriggerStartAction::trap);
    type.Field("preparesTrap", &TriggerStartAction::preparesTrap);
}

void TriggerStartAction::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    // Preparation has to come before entry. A trap that cannot be prepared now is still entered.
    if (preparesTrap && trap->CheckIf_CanBePrepared()) trap->OnPrepare();
    trap->OnTrapEnter();
}

void TriggerKill::Describe(engine::Type<TriggerKill>& type) {
    type.Field("killBot", &TriggerKill::killBot);
    type.Field("killPlayer", &TriggerKill::killPlayer);
    type.Field("stopEngine", &TriggerKill::stopEngine);
    type.Field("soundOnKill", &TriggerKill::soundOnKill);
    type.Field("objToActiveOnKill", &TriggerKill::objToActiveOnKill);
}

void TriggerKill::OnTriggerEnter(engine::Collider& other) {
    // Each kind of car needs its own flag. With only killBot set, the player passes through with
    // no damage and no sound.
    if (!(killBot && other.Owner().HasTag(GlobalString::Bot)) && !(killPlayer && IsPlayer(other))) return;
    Strike(other);
    engine::Sounds::Play(soundOnKill, Owner().Position());
    if (objToActiveOnKill) objToActiveOnKill->SetActive(true);
}

void TriggerKill::Strike(engine::Collider& collider) {
    const auto car = collider.Owner().GetInParents<QNVehiclePhysics::Vehicle>();
    // Exclusion is by car and not by collider, so the parts of one car count as a single hit.
    // After a first hit, another part that enters 0.2 seconds later is ignored, while one that
    // enters after 1.5 seconds strikes again.
    if (!car || std::ranges::count(objectsExcluded, engine::Ref(&car->Owner())) > 0) return;
    Start(Exclude(&car->Owner()));
    car->TakeDamage(KillingDamage, &collider.Owner(), collider.ClosestPoint(Owner().Position()));
    if (stopEngine) car->StopEngine();
}

engine::Routine TriggerKill::Exclude(engine::Ref<engine::Object> car) {
    objectsExcluded.push_back(car);
    co_await engine::Seconds(ExclusionTime);
    std::erase(objectsExcluded, car);
}

void TriggerGameOver::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other) || !LevelManager::Instance) return;
    QNSDKWrapper::GameOverByRedTrigger();
    LevelManager::Instance->TeleportPlayerToPath(0);
}

void TriggerRecord::Describe(engine::Type<TriggerRecord>& type) {
    type.Field("effectsOnEnter", &TriggerRecord::effectsOnEnter);
}

void TriggerRecord::OnTriggerExit(engine::Collider& other) {
    // Acts on leaving, so the distance is measured once the car has come through.
    if (!isInUse && IsPlayer(other)) DoAction();
}

void TriggerRecord::DoAction() {
    const auto level = Levels::LevelsHelper::Instance().GetLevelData();
    const LevelManager& run = *LevelManager::Instance;
    // A record counts from the spawn, over every lap.
    const int driven = run.DrivenSoFar(run.GetPlayer()->Spline()->GetDistOnPath());
    // With a record of 500, a run of 480 ends here, while 500 or more celebrates, so equalling the
    // record is enough. Without level data there is nothing to compare, and the celebration goes
    // ahead.
    if (level && driven < level->GetDrivenRecord()) return;

    if (!soundInstance) soundInstance = engine::Sounds::TakeInstance(GameManager::Instance->SoundBank()->NewRecord());
    // Without a sound instance isInUse stays false and the effects stay off, so the next pass
    // tries again. An instance once obtained is kept for later use.
    if (!soundInstance) return;
    soundInstance->Play(Owner().Position());
    isInUse = true;
    for (const auto& effect : effectsOnEnter) effect->SetActive(true);
}

void TriggerEvent::OnTriggerEnter(engine::Collider& other) {
    // Calling an empty std::function throws, so a trigger that nobody listens to must be checked
    // for first.
    if (onTriggerEnterEvent && IsPlayer(other)) onTriggerEnterEvent();
}

void TriggerEvent::OnTriggerExit(engine::Collider& other) {
    if (onTriggerExitEvent && IsPlayer(other)) onTriggerExitEvent();
}
