#pragma once

#include "engine/math/vector.h"

namespace engine {

/// Where something sits in a box that is larger than itself.
enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// The alignment as a share of a box's width and height, y up.
inline Vec2 ToShare(Alignment alignment) {
    const int index = static_cast<int>(alignment);
    return Vec2(index % 3, 2 - index / 3) * 0.5f;
}

}  // namespace engine
