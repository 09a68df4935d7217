/*
 * Ends the lap when the player's car enters the finish, and stands the car at the pit stop
 * afterwards. The collider starts switched off, is armed from the first frame, and is switched off
 * again by the first entry. From then on isUsed blocks further entries until EnableMeta arms the
 * finish for another lap.
 */
#include "game/flow/traps/trap_meta.h"

#include "engine/render/camera.h"
#include "game/flow/audio/sound_bank_so.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/helpers/extension_methods.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/traps/trap_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/path/routix_source.h"

using Managers::LevelManager;

namespace {

/// A car that starts this near has `GraceTime` to get clear.
constexpr float NearDistance = 10;
constexpr float GraceTime = 1;

}  // namespace

void TrapMeta::Describe(engine::Type<TrapMeta>& type) {
    type.Field("metaCamera", &TrapMeta::metaCamera);
    type.Field("playerPoint", &TrapMeta::playerPoint);
    type.Field("effectsOnEnter", &TrapMeta::effectsOnEnter);
    // After the two managers, and before the level's cameras, which ask for the pit stop's.
    type.Attribute(engine::HookOrder{-50});
}

void TrapMeta::OnCreate() {
    collider = Get<engine::Collider>();
    // Stays off until Arm has looked at where the player starts, so a car that spawns on the line
    // does not end the lap at once.
    collider->SetEnabled(false);
}

void TrapMeta::OnFirstFrame() {
    Managers::TrapManager::Instance->SetTrapMeta(this);
    LevelManager::Instance->SetMetaCamera(metaCamera);
    Start(Arm());
}

engine::Routine TrapMeta::Arm() {
    const engine::Vec3 player = LevelManager::Instance->GetPlayer()->Owner().Position();
    // A car that starts 6 away gets one second before the finish is armed. At exactly 10 or
    // beyond, it is armed at once.
    if (engine::Distance(player, Owner().Position()) < NearDistance) co_await engine::Seconds(GraceTime);
    EnableMeta(true, 0);
}

void TrapMeta::EnableMeta(bool state, float delay) {
    // Arming with a delay clears the flag now, and once more when the delay is over.
    if (state) isUsed = false;
    if (delay != 0) {
        Start(EnableLater(state, delay));
    } else {
        collider->SetEnabled(state);
    }
}

engine::Routine TrapMeta::EnableLater(bool state, float delay) {
    co_await engine::RealSeconds(delay);
    // A delay of zero takes the direct branch, so no further routine is started.
    EnableMeta(state, 0);
}

engine::Routine TrapMeta::DisableForTime(float realSeconds) {
    collider->SetEnabled(false);
    co_await engine::RealSeconds(realSeconds);
    collider->SetEnabled(true);
}

void TrapMeta::OnTriggerEnter(engine::Collider& other) {
    if (other.Owner().HasTag(GlobalString::Player)) OnTrapEnter();
}

void TrapMeta::OnTrapEnter() {
    // A car can enter with several colliders, and OnTrapEnter can also be called directly. Only
    // the first call since arming ends the lap.
    if (std::exchange(isUsed, true)) return;
    collider->SetEnabled(false);
    LevelManager::Instance->OnLoopEnd({});
    StartEffects();
}

void TrapMeta::StartEffects() {
    engine::Sounds::Play(GameManager::Instance->SoundBank()->MetaWin());
    for (const auto& effect : effectsOnEnter) effect->SetActive(true);
}

void TrapMeta::MoveCarsToMetaPoint() {
    // Without a pit stop point the car stays where it is, but the effects are still switched off
    // for the next entry.
    if (playerPoint) {
        const auto car = LevelManager::Instance->GetPlayer();
        ExtensionMethods::Reset(*car->GetBody());
        car->Owner().SetPose(playerPoint->Position(), playerPoint->Rotation());
    }
    for (const auto& effect : effectsOnEnter) effect->SetActive(false);
}

float TrapMeta::GetDistOnPath() {
    // Zero means not yet measured. The result is kept, so the finish must not move along the road
    // afterwards.
    if (distAtPath == 0) {
        distAtPath =
            LevelManager::Instance->PlayerRoutixSource()->Path().GetClosestDistanceAlongPath(Owner().Position());
    }
    return distAtPath;
}
