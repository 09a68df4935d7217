#pragma once

#include "engine/audio/sound_recipe.h"
#include "engine/content/assets.h"

namespace engine {

/// A sound, kept as its recipe. Only a mixer that is heard turns it into samples, when it first plays it.
class AudioClip : public Asset {
public:
    static void Describe(Type<AudioClip>& type);

    float Length() const { return recipe.length; }

    SoundRecipe recipe;
};

}  // namespace engine
