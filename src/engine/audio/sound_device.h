#pragma once

#include <memory>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

class AudioClip;

/// What one voice sounds like at the listener's ears.
struct ChannelMix {
    float gain = 1;
    float pitch = 1;
    /// In the listener's own space.
    Vec3 direction{0, 0, 1};
    bool loop = false;
    bool paused = false;
};

/// The sound card, or a stand-in that mixes to memory. It turns clips into samples and plays them on channels.
class SoundDevice {
public:
    using Channel = unsigned;
    static constexpr Channel NoChannel = 0;

    /// Null when the machine has none.
    static std::unique_ptr<SoundDevice> OpenSpeakers();
    static std::unique_ptr<SoundDevice> OpenMemory();
    ~SoundDevice();

    /// Whether the clip can be played. The first call starts to synthesise it on another thread, so no frame waits.
    bool Prepare(const std::shared_ptr<const AudioClip>& clip);
    /// Plays a prepared clip from some seconds in. Gives `NoChannel` when all are taken.
    Channel Play(const std::shared_ptr<const AudioClip>& clip, float from, const ChannelMix& mix);
    void Adjust(Channel channel, const ChannelMix& mix);
    bool HasFinished(Channel channel) const;
    /// Fades the channel out, since a cut would click, and frees it.
    void Release(Channel channel);
    /// Frees the channels that have faded out.
    void Update(float realSeconds);

    /// Mixes the next seconds of a device in memory, as pairs of left and right samples.
    std::vector<float> Render(float seconds);

private:
    struct State;

    explicit SoundDevice(std::unique_ptr<State> state);

    std::unique_ptr<State> state;
};

}  // namespace engine
