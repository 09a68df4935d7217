#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/render/mesh.h"

namespace engine {

class Camera;
class Texture;

/// A corner of an unlit, textured triangle.
struct PaintVertex {
    Vec3 position{};
    /// (0, 0) is the texture's top left corner.
    Vec2 uv{};
    /// Multiplies the texture; its alpha is not premultiplied.
    PackedColor color;
};

/// What a run of triangles has in common.
struct Brush {
    /// Null paints the vertices' colours alone. It must live until the frame has been drawn.
    const Texture* texture = nullptr;
    /// On the screen: nothing is painted outside this rectangle, in pixels from the bottom left corner.
    std::optional<Rect> clip;
    /// Adds light instead of covering what is behind.
    bool isAdditive = false;
    /// In the world: shows through whatever stands in front.
    bool isOnTop = false;
};

/// Takes triangles, seen from both sides and drawn in the order given. Runs with equal brushes that follow each other
/// share one draw call.
class Painter {
public:
    virtual ~Painter() = default;

    /// Three indices of `vertices` make a triangle. Both are copied.
    virtual void Paint(const Brush& brush, std::span<const PaintVertex> vertices,
                       std::span<const std::uint32_t> indices) = 0;
    /// Every four vertices, in order round its edge, make a quad.
    virtual void PaintQuads(const Brush& brush, std::span<const PaintVertex> vertices) = 0;
    /// In the world: what follows is one thing at this place, to be sorted among the other transparent things.
    virtual void BeginGroup(Vec3 position) = 0;
};

/// Something that paints triangles for as long as it is given to `Graphics::AddPaintSource`: the canvases, text in the
/// world. It is only asked while a frame is really drawn, which may be never, or twice.
class PaintSource {
public:
    virtual ~PaintSource() = default;

    /// For each camera: triangles in world space, hidden by what stands in front of them.
    virtual void PaintWorld(const Camera&, Painter&) {}
    /// After each camera: triangles in pixels from the bottom left corner of its picture.
    virtual void PaintOverCamera(const Camera&, Painter&) {}
    /// After all cameras: triangles in pixels from the bottom left corner of the screen.
    virtual void PaintOverlay(Painter&) {}
};

}  // namespace engine
