#pragma once

#include "engine/scene/component.h"

namespace engine {

class Texture;

/// How a finished picture is touched up.
struct Grading {
    float saturation = 1.1f;
    float contrast = 1.04f;
    /// How much darker the corners get, from 0 to 1.
    float vignette = 0.18f;
};

/// What a screen pass can do.
class ScreenEffects {
public:
    virtual ~ScreenEffects() = default;

    /// What the camera has drawn.
    virtual Texture& Picture() = 0;
    /// Fills a render target with the mean of four samples of another texture, each `offset` of its pixels away
    /// diagonally.
    virtual void Blur(const Texture& source, Texture& target, float offset) = 0;
    virtual void Grade(const Grading& grading) = 0;
};

/// While enabled, works on the picture of each camera that fills the screen, before any canvas covers it.
class ScreenPass : public Component {
public:
    virtual void Apply(ScreenEffects& effects) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Grades the picture.
class PostProcessVolume : public ScreenPass, public Grading {
public:
    static void Describe(Type<PostProcessVolume>& type);

    void Apply(ScreenEffects& effects) override { effects.Grade(*this); }
};

}  // namespace engine
