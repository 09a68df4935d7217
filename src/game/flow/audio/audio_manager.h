#pragma once

#include <optional>

#include "engine/audio/audio_source.h"
#include "game/flow/audio/sound_bank_so.h"

/// A self-contained utility: master volume, a pause that fades, music, and short clips on a few sources in turn.
class AudioManager : public engine::Component {
public:
    /// How a clip is played. Without a volume the source keeps its last, and without a place it is at the camera.
    struct Playing {
        std::optional<engine::Vec3> position{};
        std::optional<float> volume{};
        bool ignorePause = false;
    };

    static void Describe(engine::Type<AudioManager>& type);
    /// Searches the scenes when none has been created.
    static engine::Ref<AudioManager> Instance();

    float SoundVolume() const { return soundVolume; }
    void SetSoundVolume(float volume);
    float MusicVolume() const { return musicVolume; }
    void SetMusicVolume(float volume);

    bool IsPaused() const { return isPaused; }
    /// Pausing fades all sound out first.
    void SetPause(bool pause);
    void PauseImmediate();

    // These do nothing while the sound's volume is 0.
    void PlayOneShot(Sound sound) { Play(sound, {.volume = soundVolume}); }
    void Play(Sound sound, const Playing& how) { Play(soundBankSO->GetAudioClip(sound), how); }
    void Play(std::shared_ptr<engine::AudioClip> clip, const Playing& how);
    void Play(engine::AudioSource& source, bool ignorePause = true) const;

    /// A missing clip leaves the music silent.
    void PlayMusic(std::string_view path);
    void StopMusic() { MusicSource().Stop(); }

private:
    void OnCreate() override;

    engine::AudioSource& MusicSource() const { return *sources.front(); }
    void ChangeSourceIndex();
    void HoldListener(bool paused) const;
    engine::Routine PauseAudio();

    static inline engine::Ref<AudioManager> instance;

    std::shared_ptr<SoundBankSO> soundBankSO;
    float pauseFadeTime = 0.5f;
    float soundVolume = 1;
    float musicVolume = 0;

    /// The first is the music's.
    std::vector<engine::Ref<engine::AudioSource>> sources;
    std::size_t nextSource = 1;
    engine::RoutineHandle pausing;
    bool isPaused = false;
};
