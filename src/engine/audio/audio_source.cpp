/*
 * Starts voices in the mixer and keeps them in step with their source, and lets listeners set what
 * the mixer hears. Source and mixer share each voice: the source writes its settings and position,
 * and either side may clear `playing`. A stopped voice keeps its channel until the mixer's next
 * `PrepareDrawing`.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/mixer.h"

namespace engine {

void AudioSource::Describe(Type<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip);
    type.Field("playOnEnable", &AudioSource::playOnEnable);
    type.Field("loop", &AudioSource::loop);
    type.Field("volume", &AudioSource::volume);
    type.Field("pitch", &AudioSource::pitch);
    type.Field("spatialBlend", &AudioSource::spatialBlend);
    type.Field("rollOff", &AudioSource::rollOff);
    type.Field("minDistance", &AudioSource::minDistance);
    type.Field("maxDistance", &AudioSource::maxDistance);
    type.Field("dopplerLevel", &AudioSource::dopplerLevel);
    type.Field("ignoresPause", &AudioSource::ignoresPause);
    type.Method("Play", &AudioSource::Play);
    type.Method("Stop", &AudioSource::Stop);
    // After everything that moves its object or changes its settings.
    type.Attribute(HookOrder{1000});
}

void AudioSource::Play() {
    // The old voice ends even if no new one can start; overlays play on.
    if (voice) voice->playing = false;
    if (clip && IsActiveAndEnabled()) voice = Mixer::Current().Play(clip, *this, Owner().Position());
}

void AudioSource::PlayOnce(const std::shared_ptr<AudioClip>& otherClip) {
    if (!otherClip || !IsActiveAndEnabled()) return;
    overlays.push_back(Mixer::Current().Play(otherClip, *this, Owner().Position()));
    // The mixer was given the source's own `loop`. This clears it on the overlay at once, or a
    // looping source would repeat the clip for ever.
    UpdateVoices();
}

void AudioSource::Stop() {
    if (voice) voice->playing = false;
    for (const auto& overlay : overlays) overlay->playing = false;
}

bool AudioSource::IsPlaying() const {
    return (voice && voice->playing) || std::ranges::any_of(overlays, &Voice::playing);
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnLateFrame() {
    UpdateVoices();
}

// Copies the settings afresh, so that changed fields reach sounds already playing. Finished
// overlays are dropped here; until then they stay in the list with `playing` false.
void AudioSource::UpdateVoices() {
    const auto update = [this](Voice& each, bool loops) {
        each.settings = *this;
        each.settings.loop = loops;
        each.position = Owner().Position();
    };
    if (voice && voice->playing) update(*voice, loop);
    std::erase_if(overlays, [](const auto& overlay) { return !overlay->playing; });
    for (const auto& overlay : overlays) update(*overlay, false);
}

float AudioListener::Volume() {
    return Mixer::Current().volume;
}

void AudioListener::SetVolume(float volume) {
    Mixer::Current().volume = Clamp01(volume);
}

bool AudioListener::IsPaused() {
    return Mixer::Current().isListenerPaused;
}

// Shared by all listeners. Open channels follow when the mixer next advances them, and sources
// with `ignoresPause` play on.
void AudioListener::SetPaused(bool paused) {
    Mixer::Current().isListenerPaused = paused;
}

void AudioListener::OnEnable() {
    // The mixer hears through the last entry, so enabling a listener again makes it the latest,
    // and disabling it hands over to the one before.
    Mixer::Current().listeners.push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Mixer::Current().listeners, this);
}

}  // namespace engine
