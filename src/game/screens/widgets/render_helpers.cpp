/*
 * Two rendering helpers: one sets the queue of its renderer's material on creation, the other
 * blurs the picture through two work textures into the picture itself or a separate target.
 */
#include "game/screens/widgets/render_helpers.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"

void SetRenderQueue::Describe(engine::Type<SetRenderQueue>& type) {
    type.Field("queues", &SetRenderQueue::queues);
}

void SetRenderQueue::OnCreate() {
    // Only the first entry is used, and an empty list leaves the material's queue alone.
    if (!queues.empty()) Get<engine::Renderer>()->OwnMaterial().queue = queues.front();
}

namespace RenderFeature {

void KawaseBlur::Describe(engine::Type<KawaseBlur>& type) {
    type.Field("blurPasses", &KawaseBlur::blurPasses);
    type.Field("downsample", &KawaseBlur::downsample);
    type.Field("copyToFramebuffer", &KawaseBlur::copyToFramebuffer);
    type.Field("target", &KawaseBlur::target);
}

void KawaseBlur::Apply(engine::ScreenEffects& effects) {
    constexpr float FirstOffset = 1.5f;
    if (!copyToFramebuffer && !target) return;

    engine::Texture& picture = effects.Picture();
    const int divisor = std::max(downsample, 1);
    const int width = std::max(picture.Width() / divisor, 1);
    const int height = std::max(picture.Height() / divisor, 1);
    for (auto& texture : work) {
        if (!texture) texture = std::make_shared<engine::Texture>(width, height);
        // Runs on every call, so the work textures follow a change in the picture's size.
        texture->Resize(width, height);
    }
    if (!copyToFramebuffer) target->Resize(width, height);

    effects.Blur(picture, *work[0], FirstOffset);
    // The first and last passes stand outside this loop. Four passes use the offsets 1.5, 1.5, 2.5
    // and 3.5.
    for (int pass = 1; pass < blurPasses - 1; ++pass) {
        effects.Blur(*work[0], *work[1], static_cast<float>(pass) + 0.5f);
        // Keeps the newest result in work[0], so no pass reads the texture it writes.
        std::swap(work[0], work[1]);
    }
    effects.Blur(*work[0], copyToFramebuffer ? picture : *target, static_cast<float>(blurPasses) - 0.5f);
}

}  // namespace RenderFeature
