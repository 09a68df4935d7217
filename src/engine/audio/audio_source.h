#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/voice.h"
#include "engine/scene/component.h"

namespace engine {

/// Plays a clip from its object's place. Its settings (`volume`, `pitch`, `loop` and the rest) are plain fields.
/// It stops when disabled.
class AudioSource : public Component, public VoiceSettings {
public:
    static void Describe(Type<AudioSource>& type);

    /// Plays the clip from its beginning. Does nothing without a clip or while disabled.
    void Play();
    /// Plays another clip once, over whatever is playing.
    void PlayOnce(const std::shared_ptr<AudioClip>& otherClip);
    void Stop();
    bool IsPlaying() const;

    std::shared_ptr<AudioClip> clip;
    bool playOnEnable = false;

private:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnLateFrame() override;

    void UpdateVoices();

    std::shared_ptr<Voice> voice;
    std::vector<std::shared_ptr<Voice>> overlays;
};

/// The ears. Of the enabled listeners the latest counts; with none, every sound is heard as if close by.
class AudioListener : public Component {
public:
    /// The loudness of everything, from 0 to 1.
    static float Volume();
    static void SetVolume(float volume);
    /// While paused, sounds hold their place in silence.
    static bool IsPaused();
    static void SetPaused(bool paused);

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
