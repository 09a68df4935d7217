#pragma once

#include "engine/render/renderer.h"
#include "engine/scene/layers.h"

namespace engine {

/// A soft dark patch on the ground below its object, for when the sun casts no shadows.
class BlobShadow : public Renderer {
public:
    static void Describe(Type<BlobShadow>& type);

    BlobShadow();

    void Submit(DrawQueue& queue) override;

    /// Width and length.
    Vec2 size{1, 1};
    /// The layers of the colliders that it falls on. With none it lies in the object's own plane.
    LayerMask ground;
    /// It fades as the object rises, and is gone at this height.
    float reach = 6;
};

}  // namespace engine
