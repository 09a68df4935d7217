#pragma once

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/screen_pass.h"

/// Gives the renderer of its object a place of its own in the drawing order.
class SetRenderQueue final : public engine::Component {
public:
    static void Describe(engine::Type<SetRenderQueue>& type);

private:
    void OnCreate() override;

    /// One for each material; a renderer has one.
    std::vector<int> queues{engine::Material::TransparentQueue};
};

namespace RenderFeature {

/// Blurs the camera's picture by sampling it again and again at growing offsets.
class KawaseBlur final : public engine::ScreenPass {
public:
    static void Describe(engine::Type<KawaseBlur>& type);

    void Apply(engine::ScreenEffects& effects) override;

private:
    /// Fewer than two count as two.
    int blurPasses = 1;
    /// By how much the work textures are smaller than the picture.
    int downsample = 1;
    bool copyToFramebuffer = false;
    /// The render target that gets the result when the picture does not, for an image to show.
    std::shared_ptr<engine::Texture> target;

    std::shared_ptr<engine::Texture> work[2];
};

}  // namespace RenderFeature
