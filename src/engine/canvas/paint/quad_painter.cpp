#include "engine/canvas/paint/quad_painter.h"

namespace engine {
namespace {

/// A small screen gets pictures finer than its pixels, which stay sharp at any position. Beyond twice they shimmer.
constexpr float MostOversampling = 1.4f;

/// A pale, slightly cool grey of like brightness; dark outlines stay dark.
Color Grey(const Color& color) {
    const float brightness = std::max({color.r, color.g, color.b}) * 0.4f + (color.r + color.g + color.b) * 0.16f;
    return {brightness * 0.94f, brightness * 0.97f, brightness * 1.08f, color.a};
}

}  // namespace

QuadPainter::QuadPainter(Painter& painter, Atlas& atlas, float scale)
    : painter(&painter), atlas(&atlas), pixelsPerUnit(Clamp(1.0f, scale, scale * MostOversampling)) {}

void QuadPainter::Paint(const Rect& area, const TextureRegion& region, const Color& color) {
    PaintPart(area, region, color, {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}});
}

void QuadPainter::PaintPart(const Rect& area, const TextureRegion& region, const Color& color,
                            const std::array<Vec2, 4>& part) {
    if (!region.texture || color.a <= 0 || area.Width() <= 0 || area.Height() <= 0) return;
    const PackedColor packed = (isGrey ? Grey(color) : color) * tint;
    std::array<PaintVertex, 4> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec3 position(area.min + area.Size() * part[i], 0);
        corners[i] = {TransformPoint(matrix, position), region.uv.min + region.uv.Size() * part[i], packed};
    }
    brush.texture = region.texture;
    painter->PaintQuads(brush, corners);
}

}  // namespace engine
