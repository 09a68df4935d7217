/*
 * Sets up the long-lived game object and controls the time scale for pauses and slow motion. Two
 * values carry this: timeScaleInit is the normal scale, and timeScale is the one an instant pause
 * returns to. An instant pause touches only the engine's scale, while a fade moves timeScale as
 * well. Starting a fade stops this component's routines first, so two fades never compete. The
 * news that a level is about to unload and the reset of a run's data also pass through here.
 */
#include "game/flow/boot/game_manager.h"

#include "core/core.h"
#include "engine/canvas/text/world_text.h"
#include "engine/content/content_node.h"
#include "engine/scene/scenes.h"
#include "game/ads/ads_manager.h"
#include "game/ads/fire_base_wrapper.h"
#include "game/flow/audio/sound_bank_so.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/boot/references_so.h"
#include "game/flow/boot/screen_hub.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/pickups/spawn_manager.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/flow/progress/levels_helper.h"
#include "game/flow/progress/player_cars_so.h"
#include "game/flow/progress/unclaimed_reward.h"
#include "game/vehicles/car/vehicle.h"
#include "sdk/services/remote/remote_config_service.h"

using Halvenir::Firebase::IFirebaseRemoteConfigService;

namespace {

constexpr int FrameRate = 60;
constexpr float FirstStartDelay = 1;
const engine::Vec3 OutOfSight{0, -8000, 0};

}  // namespace

void GameManager::Describe(engine::Type<GameManager>& type) {
    type.Attribute(engine::HookOrder{-100});
    type.Field("references", &GameManager::references).Attribute(engine::Required{});
    type.Field("soundBank", &GameManager::soundBank);
    type.Field("config", &GameManager::config).Attribute(engine::Required{});
    type.Field("generalAttributes", &GameManager::generalAttributes);
    type.Field("useMethod3", &GameManager::useMethod3);
    type.Field("botUseKDTree", &GameManager::botUseKDTree);
    type.Field("slowMotionOn", &GameManager::slowMotionOn);
    type.Field("showPanelOnStart", &GameManager::showPanelOnStart);
    type.Field("TESTDEV_AutoStart", &GameManager::TESTDEV_AutoStart);
    type.Field("prewarmHeavyObjects", &GameManager::prewarmHeavyObjects);
}

void GameManager::OnCreate() {
    Instance = this;
    Managers::AdsManager::Initialize();
    engine::Time::SetTargetFrameRate(FrameRate);

    FireBaseWrapper::LoadData();
    // This scale and the red block setting below apply until OnRemoteConfigLoadingSucceeded
    // replaces them.
    ReadTimeScale();
    enableRedBlocks = FireBaseWrapper::last_enable_redBlocks->Value();
    // Subscribed before the fetch, so that an answer is not missed however soon it comes.
    IFirebaseRemoteConfigService::RemoteConfigLoadingSucceeded.Add(this, &GameManager::OnRemoteConfigLoadingSucceeded);
    if (const auto remote = Core::GetService<IFirebaseRemoteConfigService>()) remote->FetchRemoteConfig();

    engine::Scenes::KeepAcrossLoads(Owner());
    LoadData();
}

void GameManager::OnFirstFrame() {
    if (!showPanelOnStart) Start(StartFirstLevel());
    if (prewarmHeavyObjects && SpawnManager::Instance) {
        // Spawns as many numbers as the pool holds, far below the scene, so that the cost is paid
        // now and not in the middle of play.
        for (int count = references->DamageNum()->PoolSize(); count > 0; --count) {
            SpawnManager::Instance->SpawnDamageNumber(ColorType::Yellow, OutOfSight, 0);
        }
    }
}

// The level is held by reference to the static instance, so the wait notices one that is assigned
// later. A copy taken at the start could stay empty for ever.
engine::Routine GameManager::StartFirstLevel() {
    co_await engine::Seconds(FirstStartDelay);
    // On a slow device the level may still be on its way.
    const auto& level = Managers::LevelManager::Instance;
    while (!level || !level->GetPlayer()) co_await engine::NextFrame();
    IScreenHub::Instance->CloseAllPanels();
    level->StartLevel();
}

void GameManager::OnRemoteConfigLoadingSucceeded() {
    enableRedBlocks = FireBaseWrapper::CheckIf_EnableRedBlocks();
    ReadTimeScale();
}

void GameManager::OnBeforeLevelUnload() {
    BeforeLevelUnload.Raise();
    // Returns to the normal scale with no fade time, so that slow motion does not carry over into
    // the next level.
    SetTimeScalePercent(1, 0);
    IScreenHub::Instance->HideDialogForce(false);
}

void GameManager::ReadTimeScale() {
    timeScaleInit = FireBaseWrapper::GetTimeScale();
    SetTimeScale(timeScaleInit);
}

void GameManager::SetTimeScale() {
    if (!FireBaseWrapper::InitedTimeScale) ReadTimeScale();
}

void GameManager::SetTimeScale(float scale) {
    timeScale = scale;
    engine::Time::SetScale(scale);
}

void GameManager::SetTimeScalePercent(float percent01, float fadeTime) {
    const bool isReturn = percent01 == 1;
    // Nothing is left to do if a return is already under way, slow motion never began, or the
    // scale is normal. Without this, repeated calls would keep restarting the fade.
    if (isReturn && (isGoingToNormalSpeed || !isInSlowMotion || timeScale == timeScaleInit)) return;
    // The share is taken of the normal scale: 0.5 of a normal 1.2 fades to 0.6.
    StartFade(timeScaleInit * percent01, fadeTime);
}

void GameManager::PauseTime(float fadeTime) {
    if (fadeTime == 0) return SetPauseTime(true);
    StartFade(0, fadeTime);
}

void GameManager::UnPauseTime(float fadeTime) {
    if (fadeTime == 0) return SetPauseTime(false);
    StartFade(timeScaleInit, fadeTime);
}

void GameManager::SwitchPauseTime() {
    // While the game runs, the two scales match and this pauses it. After an instant pause the
    // engine's is 0, so they differ and the game resumes.
    SetPauseTime(engine::Time::Scale() == timeScale);
}

void GameManager::SetPauseTime(bool state) {
    engine::Time::SetScale(state ? 0 : timeScale);
}

void GameManager::UnStopGame() {
    SetPauseTime(false);
    IScreenHub::Instance->CloseAllPanels();
}

void GameManager::StartFade(float target, float fadeTime) {
    StopAllRoutines();
    isInSlowMotion = true;
    // Set before the routine starts, because Fade reads it at its end, and SetTimeScalePercent
    // uses it to ignore a second return.
    isGoingToNormalSpeed = target == timeScaleInit;
    Start(Fade(target, fadeTime));
}

engine::Routine GameManager::Fade(float target, float fadeTime) {
    // Starting from the present scale lets a fade that replaces another continue without a jump.
    const float start = timeScale;
    for (float elapsed = 0; elapsed < fadeTime;) {
        // Real time is needed because scaled time would stall as the scale nears 0. Fading from 1
        // to 0.2 over 0.5 s reaches 0.6 after 0.25 s.
        elapsed += engine::Time::RealDelta();
        SetTimeScale(engine::Lerp(start, target, elapsed / fadeTime));
        co_await engine::NextFrame();
    }
    // The normal scale may have been changed remotely on the way back to it.
    SetTimeScale(isGoingToNormalSpeed ? timeScaleInit : target);
    // Landing on any other scale leaves slow motion on, so a later return to normal is still
    // accepted.
    isInSlowMotion = !isGoingToNormalSpeed;
    isGoingToNormalSpeed = false;
}

void GameManager::ResetLevelData() {
    const auto level = Managers::LevelManager::Instance;
    // The player's car must still exist at this point, since it holds the fuel and health levels.
    // The gold multiplier belongs to no car and is reset separately. The level's own data is reset
    // whatever this setting says.
    if (config->ResetLevelsOnComplete()) {
        level->GetPlayer()->AttHolder()->GetAttribute(AttributeType::Fuel)->ResetCurrLevel();
        level->GetPlayer()->AttHolder()->GetAttribute(AttributeType::Health)->ResetCurrLevel();
        generalAttributes->GetAttribute(AttributeType::GoldMult)->ResetCurrLevel();
    }
    level->ResetData();
}

void GameManager::NoteRunEnded(EndReason reason) {
    firstRunInSession = false;
    lastEndReason = reason;
}

void GameManager::IncrementStartCount() {
    Levels::LevelsHelper::Instance().IncrementStartCount();
}

// OnCreate calls this last, once the settings and the time scale are in place.
void GameManager::LoadData() {
    references->PlayerCarsList()->LoadData();
    UnclaimedReward::PayLeftOver();
}
