/*
 * Plays music and short clips through child audio sources, and drives the volume and pause state
 * of the engine's one listener. OnCreate gathers the sources, and the playing and music calls
 * index into that list, so it must have run first. The first source is kept for music, while short
 * clips take the others in turn. The sound volume acts twice, as the listener's volume and as a
 * switch that makes Play return early at 0.
 */
#include "game/flow/audio/audio_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"

using engine::AudioListener;

namespace {

constexpr int OwnSourceCount = 3;

}  // namespace

void AudioManager::Describe(engine::Type<AudioManager>& type) {
    type.Field("soundBankSO", &AudioManager::soundBankSO);
    type.Field("pauseFadeTime", &AudioManager::pauseFadeTime);
    type.Field("soundVolume", &AudioManager::soundVolume);
    type.Field("musicVolume", &AudioManager::musicVolume);
}

engine::Ref<AudioManager> AudioManager::Instance() {
    if (!instance) instance = engine::Scenes::FindFirst<AudioManager>();
    return instance;
}

void AudioManager::OnCreate() {
    instance = this;
    AudioListener::SetPaused(false);
    for (int index = 0; index < OwnSourceCount; ++index) {
        engine::Object::Create("audio", &Owner())->Add<engine::AudioSource>();
    }
    sources = Owner().GetAllInChildren<engine::AudioSource>();
}

void AudioManager::SetSoundVolume(float volume) {
    soundVolume = engine::Clamp01(volume);
    AudioListener::SetVolume(soundVolume);
}

void AudioManager::SetMusicVolume(float volume) {
    musicVolume = volume;
    MusicSource().volume = volume;
}

void AudioManager::SetPause(bool pause) {
    // The exchange hands back the old state, so a second pause request neither restarts a running
    // fade nor repeats a finished one.
    const bool wasPaused = std::exchange(isPaused, pause);
    if (!pause) {
        // The fade has to stop first, or it would run on and pause the listener again at its end.
        pausing.Stop();
        HoldListener(false);
    } else if (!wasPaused) {
        pausing = Start(PauseAudio());
    }
}

void AudioManager::PauseImmediate() {
    isPaused = true;
    pausing.Stop();
    HoldListener(true);
}

void AudioManager::HoldListener(bool paused) const {
    AudioListener::SetPaused(paused);
    AudioListener::SetVolume(soundVolume);
}

engine::Routine AudioManager::PauseAudio() {
    // Each step blends from the volume already reached, so the sound drops faster than a straight
    // line: with 0.1 s frames and a 0.5 s fade, 1 becomes 0.8, then 0.48, then 0.192. Real time
    // keeps it moving when the game's time scale is 0. A fade time of 0 skips the loop, and with
    // it the division.
    for (float elapsed = 0; soundVolume > 0 && elapsed < pauseFadeTime; elapsed += engine::Time::RealDelta()) {
        AudioListener::SetVolume(engine::Lerp(AudioListener::Volume(), 0, elapsed / pauseFadeTime));
        co_await engine::NextFrame();
    }
    // This also puts the volume back once the listener is paused, so that sound resumes at its
    // full level.
    HoldListener(true);
}

void AudioManager::Play(std::shared_ptr<engine::AudioClip> clip, const Playing& how) {
    if (soundVolume == 0) return;
    engine::AudioSource& source = *sources[nextSource];
    if (how.position) {
        source.Owner().SetPosition(*how.position);
    } else if (const auto camera = engine::Camera::Main()) {
        source.Owner().SetPosition(camera->Owner().Position());
    }
    source.volume = how.volume.value_or(source.volume);
    source.clip = std::move(clip);
    Play(source, how.ignorePause);
    ChangeSourceIndex();
}

void AudioManager::Play(engine::AudioSource& source, bool ignorePause) const {
    if (soundVolume == 0) return;
    source.ignoresPause = ignorePause;
    source.Play();
}

void AudioManager::ChangeSourceIndex() {
    // Wraps to 1 and not to 0, which would cut into the music. Three sources give 1, 2, 1, 2.
    nextSource = nextSource + 1 < sources.size() ? nextSource + 1 : 1;
}

void AudioManager::PlayMusic(std::string_view path) {
    engine::AudioSource& source = MusicSource();
    source.clip = engine::Assets::Exists(path) ? engine::Assets::Load<engine::AudioClip>(path) : nullptr;
    source.volume = musicVolume;
    source.loop = true;
    source.Play();
}
