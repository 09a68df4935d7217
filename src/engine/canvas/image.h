#pragma once

#include "engine/canvas/graphic.h"
#include "engine/canvas/sprite.h"

namespace engine {

/// The way in which an image grows with its fill amount. The round ones start at the top.
enum class FillDirection { Right, Left, Up, Down, Clockwise, Anticlockwise };

/// Shows a sprite in its colour, or a plain rectangle when it has none. A sprite with a border is sliced.
class Image : public Graphic {
public:
    static void Describe(Type<Image>& type);

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }
    float FillAmount() const { return fillAmount; }
    /// From 0 to 1. A sliced sprite keeps both its ends; any other is cut off.
    void SetFillAmount(float value);
    void SetFillDirection(FillDirection value) { fillDirection = value; }
    /// Shows an unsliced sprite as large as fits without distorting it.
    void SetKeepsAspect(bool value) { keepsAspect = value; }
    /// Gives the rectangle the sprite's own size.
    void SetNativeSize();

    void Paint(QuadPainter& painter) const override;

private:
    std::shared_ptr<Sprite> sprite;
    float fillAmount = 1;
    FillDirection fillDirection = FillDirection::Right;
    bool keepsAspect = false;
    /// Draws the border of a sliced sprite that many times as thick.
    float borderScale = 1;
    /// For a place that may or may not get a picture.
    bool hidesWithoutSprite = false;
};

}  // namespace engine
