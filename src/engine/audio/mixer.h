#pragma once

#include <optional>
#include <vector>

#include "engine/audio/sound_device.h"
#include "engine/audio/voice.h"
#include "engine/math/random.h"
#include "engine/runtime/system.h"

namespace engine {

class AudioListener;

/// Keeps every playing voice and works out how the listener hears it. Without a device the voices run their course
/// all the same, in silence.
class Mixer final : public System {
public:
    /// Throws when no application runs.
    static Mixer& Current();

    explicit Mixer(bool useSpeakers);
    ~Mixer() override;

    std::shared_ptr<Voice> Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings, Vec3 position);
    /// The voices that are playing this clip, the oldest first.
    std::vector<std::shared_ptr<Voice>> VoicesOf(const AudioClip& clip) const;
    /// The same, added to `found`, so that a list kept for the purpose needs no new memory.
    void VoicesOf(const AudioClip& clip, std::vector<std::shared_ptr<Voice>>& found) const;
    /// A pitch within `spread` of 1, drawn without disturbing the game's own chance.
    float RandomPitch(float spread) { return 1 + random.Range(-spread, spread); }

    /// From now on mixes to memory; `SoundDevice::Render` on the result gives the samples.
    SoundDevice& MixToMemory();

    void PrepareDrawing() override;
    void OnPause(bool paused) override;

private:
    friend class AudioListener;

    struct Playing {
        std::shared_ptr<Voice> voice;
        SoundDevice::Channel channel = SoundDevice::NoChannel;
        /// Seconds into the clip.
        float time = 0;
        std::optional<float> lastDistance{};
        /// Metres a second away from the listener, smoothed.
        float recedingSpeed = 0;
    };

    ChannelMix MixOf(const Playing& playing) const;
    void TrackMotion(Playing& playing) const;
    void Advance(Playing& playing);
    void ReleaseChannel(Playing& playing);
    /// From the listener to the voice, in the listener's space; zero when there is no listener.
    Vec3 OffsetOf(const Voice& voice) const;

    std::unique_ptr<SoundDevice> device;
    std::vector<Playing> voices;
    std::vector<Ref<AudioListener>> listeners;
    RandomStream random{1};
    float volume = 1;
    bool isListenerPaused = false;
    bool isApplicationPaused = false;
};

}  // namespace engine
