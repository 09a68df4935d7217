#pragma once

#include <optional>

#include "engine/scene/object.h"

namespace engine {

class Atlas;
class Canvas;
class Painter;

void PaintCanvas(const Canvas& canvas, Painter& painter, Atlas& atlas);

/// The object of the canvas's topmost graphic that catches the pointer at this pixel.
Ref<Object> HitCanvas(const Canvas& canvas, Vec2 pixel);

/// The product of the alphas of the groups on and above the object.
float GroupAlpha(const Object& object);

Mat4 LocalToParent(const Object& object);

/// The point of the plane z = 0 that the matrix takes to this pixel; none when the plane does not show there.
std::optional<Vec2> Unproject(const Mat4& toScreen, Vec2 pixel);

}  // namespace engine
