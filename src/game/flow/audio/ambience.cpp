/*
 * Drives three kinds of sound from game events: menu music that fades, ambience that follows a
 * run, and zones that sound when a car enters. The music keeps its faded volume apart from the
 * player's sound setting and combines the two on every change. The ambience attaches itself to a
 * level manager once that is initialized. A zone marks itself in use while it loops, and each way
 * of ending the loop goes through ForceDisable.
 */
#include "game/flow/audio/ambience.h"

#include "data/data.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/level/level_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/hazards/destroyable.h"
#include "ui/windows/ui_service.h"

using Managers::LevelManager;

namespace {

constexpr float DistanceCheckPeriod = 1;

}  // namespace

namespace Audio {

using Halvenir::UI::Window;

void MenuMusic::Describe(engine::Type<MenuMusic>& type) {
    type.Field("source", &MenuMusic::source);
    type.Field("defaultVolume", &MenuMusic::defaultVolume);
    type.Field("fadeDuration", &MenuMusic::fadeDuration);
    type.Field("playOnInitialization", &MenuMusic::playOnInitialization);
    type.Field("playMusicOnWindows", &MenuMusic::playMusicOnWindows);
}

void MenuMusic::OnFirstFrame() {
    soundEnabled = Core::Data()->GetProperty<bool>(GlobalString::SoundStateIdentifier, true);
    // A changed setting acts at once, even between fades, because only the output volume is
    // recomputed and audioVolume is left alone.
    soundEnabled->ValueChanged.Add(this, &MenuMusic::ApplyVolume);
    GameManager::LevelStarted.Add(this, &MenuMusic::OnLevelStart);
    Core::UI()->WindowShown.Add(this, &MenuMusic::OnWindowShown);
    Core::UI()->WindowHidden.Add(this, &MenuMusic::OnWindowHidden);
    if (playOnInitialization) FadeIn(fadeDuration);
}

bool MenuMusic::HasMusic(const Window& window) const {
    return std::ranges::count(playMusicOnWindows, window.Key()) > 0;
}

void MenuMusic::OnWindowShown(Window& window) {
    if (HasMusic(window)) FadeIn(fadeDuration);
}

void MenuMusic::OnWindowHidden(Window& window) {
    if (HasMusic(window)) FadeOut(fadeDuration);
}

// The old fade is stopped first, so that two routines never write audioVolume at once. The new one
// starts from the volume reached: a fade-in cut off at 0.4 fades out from 0.4, without a jump. On
// an inactive component no fade starts and the volume stays as it was.
void MenuMusic::FadeTo(float target, float duration) {
    StopFade();
    if (IsActiveAndEnabled()) fadeRoutine = Start(AudioSourceFade(audioVolume, target, duration));
}

engine::Routine MenuMusic::AudioSourceFade(float from, float to, float duration) {
    // The volume is set before the source is enabled, so that it does not come on with an outdated
    // one.
    ApplyVolume();
    source->SetEnabled(true);
    if (!source->IsPlaying()) source->Play();
    const double start = engine::Time::RealNow();
    // From 0 to 1 over 2 seconds, the volume is 0.25 after half a second. A duration of 0 skips
    // the loop, and with it the division, and goes straight to the target.
    for (float elapsed = 0; elapsed < duration; elapsed = static_cast<float>(engine::Time::RealNow() - start)) {
        audioVolume = engine::Lerp(from, to, elapsed / duration);
        ApplyVolume();
        co_await engine::NextFrame();
    }
    // The loop ends without a step at the full duration, so the exact target is set here.
    audioVolume = to;
    ApplyVolume();
    // This looks at the target, not the audible volume: music muted by the setting stays enabled,
    // and is heard as soon as sound is switched on.
    source->SetEnabled(!engine::Approximately(to, 0));
}

void MenuMusic::ApplyVolume() {
    source->volume = soundEnabled && soundEnabled->Value() ? audioVolume : 0;
}

}  // namespace Audio

void BackgroundSound::Describe(engine::Type<BackgroundSound>& type) {
    type.Field("audio", &BackgroundSound::audio);
}

// The level manager's own events can be bound only once it exists, hence the detour through
// GameManager.
void BackgroundSound::OnCreate() {
    GameManager::Instance->OnLevelManagerInitialized.Add(this, &BackgroundSound::LevelManagerInitialized);
    GameManager::BeforeLevelUnload.Add(this, &BackgroundSound::Stop);
}

void BackgroundSound::LevelManagerInitialized() {
    LevelManager& level = *LevelManager::Instance;
    level.OnLevelStartPart1.Add(this, &BackgroundSound::Play);
    level.OnLevelNewLoop.Add(this, &BackgroundSound::Play);
    level.OnLevelLoopEnd.Add(this, &BackgroundSound::Stop);
    level.OnLevelEndedBeforeDialog.Add(this, &BackgroundSound::Stop);
    level.OnLevelRestart.Add(this, &BackgroundSound::Stop);
    level.OnLevelFinishStatus.Add(this, &BackgroundSound::Stop);
}

void TriggerSound::Describe(engine::Type<TriggerSound>& type) {
    type.Field("useOnPlayer", &TriggerSound::useOnPlayer);
    type.Field("useOnBot", &TriggerSound::useOnBot);
    type.Field("checkDestroyable", &TriggerSound::checkDestroyable);
    type.Field("destroyableList", &TriggerSound::destroyableList);
    type.Field("playInLoop", &TriggerSound::playInLoop);
    type.Field("disableSoundAfterTime", &TriggerSound::disableSoundAfterTime);
    type.Field("disableSoundAfterDistance", &TriggerSound::disableSoundAfterDistance);
    type.Field("timeToDisable", &TriggerSound::timeToDisable);
    type.Field("distanceToDisable", &TriggerSound::distanceToDisable);
    type.Field("sound", &TriggerSound::sound);
}

void TriggerSound::OnTriggerEnter(engine::Collider& other) {
    const bool counts = (useOnPlayer && other.Owner().HasTag(GlobalString::Player)) ||
                        (useOnBot && other.Owner().HasTag(GlobalString::Bot));
    if (counts && CheckIf_CanBeActivated()) DoAction();
}

// Only a looped sound sets isInUse, so a one-shot plays again on each entry. With
// checkDestroyable, one prop already hit is enough to keep the zone silent.
bool TriggerSound::CheckIf_CanBeActivated() const {
    const auto wasHit = [](const engine::Ref<Destroyable>& prop) { return prop->WasTriggered(); };
    return !isInUse && !(checkDestroyable && std::ranges::any_of(destroyableList, wasHit));
}

void TriggerSound::DoAction() {
    if (!playInLoop) return engine::Sounds::Play(sound, Owner().Position());
    if (!soundInstance) soundInstance = engine::Sounds::TakeInstance(sound);
    // Leaving before isInUse is set lets the next entry try again.
    if (!soundInstance) return;

    soundInstance->SetLooping(true);
    soundInstance->Play(Owner().Position());
    isInUse = true;
    if (checkDestroyable) {
        for (const auto& prop : destroyableList) prop->OnHitted.Add(this, &TriggerSound::ForceDisable);
    }
    // Time wins when both limits are set. With neither, the loop lasts until a prop is hit or
    // ForceDisable is called from elsewhere.
    if (disableSoundAfterTime) {
        Start(IETime());
    } else if (disableSoundAfterDistance) {
        Start(IETDistance());
    }
}

engine::Routine TriggerSound::IETime() {
    co_await engine::Seconds(timeToDisable);
    ForceDisable();
}

// The player's distance counts even when a bot started the loop; a player already too far away, or
// absent, ends it at once. Between checks the sound can outlast the limit by about a second.
engine::Routine TriggerSound::IETDistance() {
    const auto isPlayerInRange = [this] {
        const auto player = LevelManager::Instance->GetPlayer();
        return player && engine::Distance(player->Owner().Position(), Owner().Position()) <= distanceToDisable;
    };
    while (isPlayerInRange()) co_await engine::Seconds(DistanceCheckPeriod);
    ForceDisable();
}

// Also runs for an idle zone when the component is disabled, so there may be no instance to stop.
// The instance is kept for the next loop, while the prop handlers are removed so that they do not
// pile up.
void TriggerSound::ForceDisable() {
    if (soundInstance) soundInstance->Stop();
    isInUse = false;
    for (const auto& prop : destroyableList) {
        if (prop) prop->OnHitted.RemoveAll(this);
    }
    // This cancels a timer that has not run out. Otherwise, with a limit of 5 seconds, a zone
    // disabled at 3 and entered again at 4 would fall silent at 5. It stands last because the
    // caller may be one of these routines.
    StopAllRoutines();
}
