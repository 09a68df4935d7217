#pragma once

#include <array>

#include "engine/canvas/paint/atlas.h"
#include "engine/render/painter.h"

namespace engine {

/// What a graphic paints with: it takes quads in the graphic's own space, and applies what the objects above it ask.
class QuadPainter {
public:
    /// `scale` is the pixels that a unit of the canvas takes.
    QuadPainter(Painter& painter, Atlas& atlas, float scale);

    Atlas& GetAtlas() const { return *atlas; }
    /// How finely pictures are to be drawn into the atlas. It does not follow the scale of objects, which animates.
    float PixelsPerUnit() const { return pixelsPerUnit; }

    void Paint(const Rect& area, const TextureRegion& region, const Color& color);
    /// Paints the part of the area between four points, given as shares of it.
    void PaintPart(const Rect& area, const TextureRegion& region, const Color& color, const std::array<Vec2, 4>& part);

    Mat4 matrix;
    Color tint;
    /// Takes the hue out of the graphics' colours.
    bool isGrey = false;
    Brush brush;

private:
    Painter* painter;
    Atlas* atlas;
    float pixelsPerUnit;
};

}  // namespace engine
