#pragma once

#include "engine/math/vector.h"

namespace engine {

/// An upright rectangle between two corners.
struct Rect {
    Vec2 min;
    Vec2 max;

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    bool Contains(const Vec2& point) const {
        return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
    }
    bool operator==(const Rect&) const = default;
};

/// An axis-aligned box. It starts empty and grows around what it is given.
struct Bounds {
    Vec3 min{Infinity};
    Vec3 max{-Infinity};

    bool IsEmpty() const { return min.x > max.x; }
    Vec3 Size() const { return IsEmpty() ? Vec3() : max - min; }
    Vec3 Center() const { return IsEmpty() ? Vec3() : (min + max) * 0.5f; }
    Vec3 Extents() const { return Size() * 0.5f; }
    Vec3 ClosestPoint(const Vec3& point) const { return glm::min(glm::max(point, min), max); }
    bool Contains(const Vec3& point) const { return !IsEmpty() && ClosestPoint(point) == point; }
    void Include(const Vec3& point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    void Include(const Bounds& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }
    /// The box around this one after it went through the matrix.
    Bounds Transformed(const Mat4& matrix) const;
};

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};

    Vec3 At(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
