#pragma once

#include <memory>

#include "engine/math/vector.h"

namespace engine {

class AudioClip;

/// How loudness falls between the near and the far distance: evenly to silence, or by half with each doubling.
enum class RollOff { Linear, Inverse };

/// How a clip is played. All of it may change while it plays.
struct VoiceSettings {
    bool loop = false;
    /// From 0 to 1.
    float volume = 1;
    /// The playing speed; 2 is an octave up.
    float pitch = 1;
    /// 0 is heard the same everywhere; 1 comes wholly from its place in the world.
    float spatialBlend = 0;
    RollOff rollOff = RollOff::Linear;
    float minDistance = 1;
    float maxDistance = 200;
    float dopplerLevel = 0;
    /// Whether it plays on while the listener is paused.
    bool ignoresPause = false;
};

/// One playing of a clip, shared by the mixer and whoever started it.
struct Voice {
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings settings;
    Vec3 position{};
    /// Cleared by the mixer at the clip's end, or by anyone to stop it.
    bool playing = true;
};

}  // namespace engine
