/*
 * Takes each voice from `Play` to its end. `PrepareDrawing` advances the playing voices: it tracks
 * their motion, works out their mix, and then either adjusts the device channel or, without one,
 * counts the time itself. Voices are shared with whoever started them, who may change or stop them
 * between frames. A channel must be released before its entry is erased.
 */
#include "engine/audio/mixer.h"

#include "engine/audio/audio_source.h"
#include "engine/runtime/application.h"
#include "engine/runtime/block_pool.h"
#include "engine/runtime/log.h"

namespace engine {
namespace {

constexpr float SpeedOfSound = 343;
/// Anything faster was a teleport or a change of camera.
constexpr float FastestMotion = 150;
constexpr float MotionSmoothingSeconds = 0.15f;
// Above zero, so that even a voice with pitch 0 moves on and ends.
constexpr float LowestPitch = 0.01f;
constexpr float HighestPitch = 8;

/// Unlike `Clamp`, this also turns not-a-number into `low`.
float Bounded(float value, float low, float high) {
    // Comparisons with not-a-number are false, which selects `low`.
    return value > low ? std::min(value, high) : low;
}

float RollOffGain(const VoiceSettings& settings, float distance) {
    if (distance <= settings.minDistance) return 1;
    // Beyond `maxDistance` the gain stays level instead of reaching 0: with distances 1 and 100 it
    // is 0.25 at 4 and 0.01 at 500.
    if (settings.rollOff == RollOff::Inverse) return settings.minDistance / std::min(distance, settings.maxDistance);
    return distance >= settings.maxDistance ? 0 : InverseLerp(settings.maxDistance, settings.minDistance, distance);
}

}  // namespace

Mixer& Mixer::Current() {
    return *Application::Get<Mixer>();
}

Mixer::Mixer(bool useSpeakers) {
    if (!useSpeakers) return;
    device = SoundDevice::OpenSpeakers();
    if (!device) Log::Warning("There is no sound device, so the game will be silent.");
}

Mixer::~Mixer() {
    for (Playing& playing : voices) {
        // Callers may still hold the voice and must see that it has ended.
        playing.voice->playing = false;
        ReleaseChannel(playing);
    }
}

std::shared_ptr<Voice> Mixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                                   Vec3 position) {
    voices.push_back({MakePooled<Voice>(Voice{std::move(clip), settings, position})});
    return voices.back().voice;
}

std::vector<std::shared_ptr<Voice>> Mixer::VoicesOf(const AudioClip& clip) const {
    std::vector<std::shared_ptr<Voice>> found;
    VoicesOf(clip, found);
    return found;
}

// Matches the very same clip object, not an equal recipe. `found` is not cleared first.
void Mixer::VoicesOf(const AudioClip& clip, std::vector<std::shared_ptr<Voice>>& found) const {
    for (const Playing& playing : voices) {
        if (playing.voice->playing && playing.voice->clip.get() == &clip) found.push_back(playing.voice);
    }
}

SoundDevice& Mixer::MixToMemory() {
    for (Playing& playing : voices) ReleaseChannel(playing);
    // The old device must go first: closing it unsets the current audio context, which would
    // otherwise be the new device's.
    device.reset();
    device = SoundDevice::OpenMemory();
    return *device;
}

void Mixer::PrepareDrawing() {
    // Runs before the releases below, so that a channel released in this frame gets its whole
    // fade.
    if (device) device->Update(Time::RealDelta());
    for (Playing& playing : voices) {
        if (playing.voice->playing) Advance(playing);
        // Not an `else`, since `Advance` may just have ended the voice.
        if (!playing.voice->playing) ReleaseChannel(playing);
    }
    std::erase_if(voices, [](const Playing& playing) { return !playing.voice->playing; });
}

void Mixer::OnPause(bool paused) {
    isApplicationPaused = paused;
    for (const Playing& playing : voices) {
        if (playing.channel != SoundDevice::NoChannel) device->Adjust(playing.channel, MixOf(playing));
    }
}

void Mixer::Advance(Playing& playing) {
    Voice& voice = *playing.voice;
    TrackMotion(playing);
    const ChannelMix mix = MixOf(playing);
    if (playing.channel != SoundDevice::NoChannel) {
        device->Adjust(playing.channel, mix);
        // A paused channel does not count as finished, so its voice is kept.
        voice.playing = !device->HasFinished(playing.channel);
        return;
    }

    if (device) {
        // While the samples are being made the time stands still, so the sound starts late but
        // whole.
        if (!device->Prepare(voice.clip)) return;
        playing.channel = device->Play(voice.clip, playing.time, mix);
        if (playing.channel != SoundDevice::NoChannel) return;
    }
    // Reached without a device or a free channel. Time runs on in silence, and a channel gained
    // later starts from there.
    if (!mix.paused) playing.time += Time::RealDelta() * mix.pitch;
    if (mix.loop) playing.time = Repeat(playing.time, voice.clip->length);
    voice.playing = mix.loop || playing.time < voice.clip->length;
}

ChannelMix Mixer::MixOf(const Playing& playing) const {
    const VoiceSettings& settings = playing.voice->settings;
    const Vec3 offset = OffsetOf(*playing.voice);
    // Blends from unplaced to placed: a roll-off of 0.25 at blend 0.5 gives 0.625.
    const float placedGain = Lerp(1, RollOffGain(settings, Length(offset)), settings.spatialBlend);
    // Receding at 34.3 lowers the pitch to 343 / 377.3, about 0.91; approaching as fast raises it
    // to about 1.11.
    const float doppler = SpeedOfSound / (SpeedOfSound + playing.recedingSpeed * Clamp01(settings.dopplerLevel));
    return {.gain = volume * Bounded(Clamp01(settings.volume) * placedGain, 0, 1),
            .pitch = Bounded(settings.pitch * doppler, LowestPitch, HighestPitch),
            .direction = Lerp(Axis::Forward, Normalize(offset), settings.spatialBlend),
            .loop = settings.loop,
            .paused = isApplicationPaused || (isListenerPaused && !settings.ignoresPause)};
}

void Mixer::TrackMotion(Playing& playing) const {
    const float seconds = Time::RealDelta();
    if (playing.voice->settings.dopplerLevel <= 0 || seconds <= 0) return;
    const float distance = Length(OffsetOf(*playing.voice));
    // The first measurement has no earlier distance and so gives speed 0.
    const float speed = (distance - playing.lastDistance.value_or(distance)) / seconds;
    playing.lastDistance = distance;
    // A jump of 30 metres in 0.02 seconds reads as 1500 and leaves the smoothed speed alone. The
    // new distance is already stored, so the next frame measures from there.
    if (std::abs(speed) < FastestMotion) {
        playing.recedingSpeed = Lerp(playing.recedingSpeed, speed, seconds / MotionSmoothingSeconds);
    }
}

// Can be called again without harm, and without a device, since it acts only on a channel that is
// held.
void Mixer::ReleaseChannel(Playing& playing) {
    if (playing.channel != SoundDevice::NoChannel) device->Release(playing.channel);
    playing.channel = SoundDevice::NoChannel;
}

Vec3 Mixer::OffsetOf(const Voice& voice) const {
    if (listeners.empty() || !IsFinite(voice.position)) return {};
    const Object& ears = listeners.back()->Owner();
    return ears.DirectionToLocal(voice.position - ears.Position());
}

}  // namespace engine
