/*
 * Draws a rectangle or a sprite, cut down to its fill amount, as quads handed to a QuadPainter.
 * Paint takes one of three paths: nine cells for a sliced sprite, a fan of triangles for a round
 * fill, and a single quad for the rest. Fills are worked out as shares from 0 to 1 with y pointing
 * up, so the same numbers cut both the area and the region of the texture.
 */
#include "engine/canvas/image.h"

#include "engine/canvas/paint/quad_painter.h"

namespace engine {
namespace {

Rect FitInside(const Rect& area, Vec2 size) {
    // The tighter axis sets the scale: 50 by 50 in an area of 200 by 100 gets min(4, 2) = 2 and is
    // centred at 100 by 100.
    const Vec2 half = size * std::min(area.Width() / size.x, area.Height() / size.y) / 2.0f;
    return {area.Center() - half, area.Center() + half};
}

/// The shares of an image that a straight fill covers.
Rect FilledShares(FillDirection direction, float amount) {
    switch (direction) {
        case FillDirection::Left: return {{1 - amount, 0}, {1, 1}};
        case FillDirection::Up: return {{0, 0}, {1, amount}};
        case FillDirection::Down: return {{0, 1 - amount}, {1, 1}};
        // Round fills land here too, but Paint does not use their shares.
        default: return {{0, 0}, {amount, 1}};
    }
}

Rect PartOf(const Rect& area, const Rect& shares) {
    return {area.min + area.Size() * shares.min, area.min + area.Size() * shares.max};
}

/// Paints a fan, an eighth of the turn at a time, so that each piece ends on one side of the area.
void PaintTurn(QuadPainter& painter, const Rect& area, const TextureRegion& region, const Color& color, float turns) {
    constexpr float Eighth = 0.125f;
    const Vec2 center(0.5f);
    const auto onEdge = [&](float turn) {
        // Turn 0 points up, and negative turns mirror x. Dividing by twice the longer component
        // puts the point on the border, so an eighth gives the corner (1, 1).
        const Vec2 direction(std::sin(turn * 2 * Pi) * Sign(turns), std::cos(turn * 2 * Pi));
        return center + direction / (2 * std::max(std::abs(direction.x), std::abs(direction.y)));
    };
    for (float from = 0; from < std::abs(turns); from += Eighth) {
        const float to = std::min(from + Eighth, std::abs(turns));
        // Naming the centre twice makes the quad a triangle. A fill of 0.3 takes three, ending at
        // 0.125, 0.25 and 0.3.
        painter.PaintPart(area, region, color, {center, onEdge(from), onEdge(to), center});
    }
}

void PaintSliced(QuadPainter& painter, const Rect& area, const std::shared_ptr<Sprite>& sprite, float borderScale,
                 const Color& color) {
    const TextureRegion region = painter.GetAtlas().Find(sprite, painter.PixelsPerUnit() * borderScale);
    const Margins& border = sprite->Border();
    const Vec2 low(border.left, border.bottom);
    const Vec2 high(border.right, border.top);
    // An area too small for the border squeezes it.
    const Vec2 scale = glm::min(Vec2(borderScale), area.Size() / glm::max(border.Sum(), 1.0f));
    // With borders of 20 left and right, an area 30 wide gives a scale of 0.75: each side takes
    // 15, and the middle column has no width left to paint.
    const Vec2 edges[] = {area.min, area.min + low * scale, area.max - high * scale, area.max};
    const Vec2 shares[] = {Vec2(0), low / sprite->Size(), 1.0f - high / sprite->Size(), Vec2(1)};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            const Rect cell{{edges[x].x, edges[y].y}, {edges[x + 1].x, edges[y + 1].y}};
            painter.Paint(cell, region.Part({{shares[x].x, shares[y].y}, {shares[x + 1].x, shares[y + 1].y}}), color);
        }
    }
}

}  // namespace

void Image::Describe(Type<Image>& type) {
    type.Base<Graphic>();
    type.Field("sprite", &Image::sprite);
    type.Field("fillAmount", &Image::fillAmount);
    type.Field("fillDirection", &Image::fillDirection);
    type.Field("keepsAspect", &Image::keepsAspect);
    type.Field("borderScale", &Image::borderScale);
    type.Field("hidesWithoutSprite", &Image::hidesWithoutSprite);
    type.Method("SetFillAmount", &Image::SetFillAmount);
}

void Image::SetFillAmount(float value) {
    // Comparisons with NaN are false, so a clamp alone could let it through.
    fillAmount = std::isnan(value) ? 0 : Clamp01(value);
}

void Image::SetNativeSize() {
    if (sprite) GetRectangle()->SetSize(sprite->Size());
}

void Image::Paint(QuadPainter& painter) const {
    const float amount = Clamp01(fillAmount);
    if (amount <= 0 || GetColor().a <= 0 || (!sprite && hidesWithoutSprite)) return;
    const bool isRound = fillDirection == FillDirection::Clockwise || fillDirection == FillDirection::Anticlockwise;
    const Rect filled = FilledShares(fillDirection, amount);
    if (sprite && sprite->IsSliced() && !isRound) {
        return PaintSliced(painter, PartOf(Area(), filled), sprite, borderScale, GetColor());
    }

    const Rect area = sprite && keepsAspect ? FitInside(Area(), sprite->Size()) : Area();
    // A sprite of 32 by 32 shown at 64 by 128 needs 2 and 4 times the pixels; the smaller is asked
    // for.
    const Vec2 pixelsPerUnit = painter.PixelsPerUnit() * area.Size() / (sprite ? sprite->Size() : Vec2(1));
    Atlas& atlas = painter.GetAtlas();
    const TextureRegion region =
        sprite ? atlas.Find(sprite, std::min(pixelsPerUnit.x, pixelsPerUnit.y)) : atlas.Plain();
    if (isRound) {
        PaintTurn(painter, area, region, GetColor(), fillDirection == FillDirection::Clockwise ? amount : -amount);
    } else {
        // Cutting area and region by the same shares uncovers the picture instead of squeezing it.
        painter.Paint(PartOf(area, filled), region.Part(filled), GetColor());
    }
}

}  // namespace engine
