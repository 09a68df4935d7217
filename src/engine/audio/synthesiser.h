#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

constexpr int SampleRate = 44100;

/// Renders a clip to mono samples, the same on every call and on any thread. Throws on a word that is no note.
std::vector<float> Synthesise(const AudioClip& clip);

}  // namespace engine
