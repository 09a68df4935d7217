/*
 * Reacts to engine callbacks with small changes to scene objects: returning them to a pool,
 * switching them on or off, or hiding a renderer. The quality components reach the settings window
 * through the UI service and do nothing when either is absent. Pooling, the level start and the
 * record sound go through the game's managers instead.
 */
#include "game/vehicles/shared/scene_utilities.h"

#include "core/core.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen_pass.h"
#include "game/flow/audio/sound_bank_so.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/pickups/spawn_manager.h"
#include "game/vehicles/shared/quality_settings.h"
#include "ui/windows/ui_service.h"

namespace {

engine::Ref<IQualitySettings> FindSettings() {
    const auto windows = Core::UI();
    return windows ? windows->GetWindow<IQualitySettings>() : nullptr;
}

}  // namespace

void AutoReturnToPool::Describe(engine::Type<AutoReturnToPool>& type) {
    type.Field("returnDelay", &AutoReturnToPool::returnDelay);
    type.Field("returnDelayValue", &AutoReturnToPool::returnDelayValue);
    type.Field("particle", &AutoReturnToPool::particle);
}

void AutoReturnToPool::OnEnable() {
    // Runs at every enabling, so an object that is enabled again gets a new delay.
    if (returnDelay) Start(ReturnLater());
}

void AutoReturnToPool::OnFrame() {
    if (particle && !particle->IsPlaying()) ReturnToPool();
}

engine::Routine AutoReturnToPool::ReturnLater() {
    co_await engine::Seconds(returnDelayValue);
    ReturnToPool();
}

void AutoReturnToPool::ReturnToPool() {
    SpawnManager::Instance->ReturnToPool(&Owner());
}

void ChangeQualityListener::OnCreate() {
    const auto settings = FindSettings();
    if (!settings) return;
    // The subscription is not tied to the active state: a listener that low quality switched off
    // still hears a later change to high.
    settings->OnChangeQuality.Add(this, &ChangeQualityListener::OnChangeQuality);
    // The event tells only of later changes, so the present quality is applied by hand.
    OnChangeQuality(settings->GetCurrentQuality());
}

void ChangeQualityListener::OnChangeQuality(int qualityLvl) {
    if (qualityLvl == IQualitySettings::HighQuality) Owner().SetActive(true);
    if (qualityLvl == IQualitySettings::LowQuality) Owner().SetActive(false);
}

void ChangeQualityStandalone::Describe(engine::Type<ChangeQualityStandalone>& type) {
    type.Field("volume", &ChangeQualityStandalone::volume);
}

void ChangeQualityStandalone::OnEnable() {
    if (!volume) volume = Get<engine::PostProcessVolume>();
    // With a null volume SetQuality would take the global one, so nothing is called if none was
    // assigned or found.
    if (const auto settings = FindSettings(); settings && volume) settings->SetQuality(volume);
}

void DisableMesh::Describe(engine::Type<DisableMesh>& type) {
    type.Field("mesh", &DisableMesh::mesh);
}

void DisableMesh::OnCreate() {
    (mesh ? mesh : Get<engine::Renderer>())->SetEnabled(false);
}

void DisableRedBlock::OnFirstFrame() {
    GameManager::LevelStarted.Add(this, &DisableRedBlock::OnLevelStart);
}

void DisableRedBlock::OnLevelStart() {
    // One level start is enough; the switch is read then, not on the first frame.
    GameManager::LevelStarted.RemoveAll(this);
    if (!GameManager::Instance->EnableRedBlocks()) Owner().SetActive(false);
}

void EventsFromAnim::Describe(engine::Type<EventsFromAnim>& type) {
    type.Method("A_DisableThisObject", &EventsFromAnim::A_DisableThisObject);
    type.Method("B_EnableThisObject", &EventsFromAnim::B_EnableThisObject);
    type.Method("PlayRecordUISound", &EventsFromAnim::PlayRecordUISound);
}

void EventsFromAnim::PlayRecordUISound() {
    engine::Sounds::Play(GameManager::Instance->SoundBank()->NewRecordUI());
}
