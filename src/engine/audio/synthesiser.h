#pragma once

#include <vector>

#include "engine/audio/sound_recipe.h"

namespace engine {

constexpr int SampleRate = 44100;

/// Renders a recipe to mono samples, the same on every call and on any thread. Throws on a word that is no note.
std::vector<float> Synthesise(const SoundRecipe& recipe);

}  // namespace engine
