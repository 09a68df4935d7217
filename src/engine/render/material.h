#pragma once

#include "engine/content/assets.h"
#include "engine/math/color.h"

namespace engine {

/// What a renderer adds to the colours of its mesh.
class Material : public Asset {
public:
    static constexpr int OpaqueQueue = 2000;
    /// From this queue on things are blended, in the order of their queues and then from far to near.
    static constexpr int FirstBlendedQueue = 2500;
    static constexpr int TransparentQueue = 3000;

    static void Describe(Type<Material>& type);

    /// Multiplies the faces that are paint. Its alpha fades all faces.
    Color color;
    /// Light that every face gives off.
    Color emission = Colors::Black;
    /// An opaque material that is faded moves to the transparent queue for that time.
    int queue = OpaqueQueue;
    bool takesFog = true;
};

}  // namespace engine
