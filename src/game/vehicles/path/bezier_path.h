#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/vector.h"
#include "engine/reflection/type.h"
#include "engine/runtime/event.h"

namespace Routix {

enum class PathSpace { xyz, xy, xz };

/// A point that a path is to run through. Content writes it as [x, y, z] or [x, y, z, heading].
struct Anchor {
    engine::Vec3 position;
    /// Degrees to the right of the z axis. Without it, the direction follows from the neighbours.
    std::optional<float> heading{};
};

/// A chain of cubic Bezier curves, in the space of the object that carries it.
class BezierPath {
public:
    enum class ControlMode { Aligned, Mirrored, Free, Automatic };

    static void Describe(engine::Type<BezierPath>& type);

    /// The default path: a short straight line through a point.
    static BezierPath Around(const engine::Vec3& center, bool is2D);

    /// Replaces the points by a smooth path through at least two anchors. It never dips below or rises above two
    /// neighbouring anchors, so a level stretch stays level right up to a hill.
    void SetAnchors(std::span<const Anchor> anchors);
    /// Moves an anchor together with its controls.
    void MoveAnchor(int anchor, const engine::Vec3& position);

    /// Whether there are as many points as whole segments need.
    bool IsValid() const { return points.size() >= 3 && points.size() % 3 == (isClosed ? 0U : 1U); }
    int NumSegments() const { return static_cast<int>(points.size()) / 3; }
    int NumAnchorPoints() const { return static_cast<int>(isClosed ? points.size() : points.size() + 2) / 3; }
    /// Anchor, control, control, anchor.
    std::array<engine::Vec3, 4> GetPointsInSegment(int segment) const;
    /// In degrees, the global angle included.
    float GetNormalAngle(int anchor) const;

    const std::vector<engine::Vec3>& Points() const { return points; }
    bool IsClosed() const { return isClosed; }
    PathSpace Space() const { return space; }
    bool FlipNormals() const { return flipNormals; }

    engine::Event<> OnModified;

private:
    /// Anchor, control, control, anchor and so on. The last two of a closed path lead back to the first.
    std::vector<engine::Vec3> points;
    bool isClosed = false;
    PathSpace space = PathSpace::xyz;
    ControlMode controlMode = ControlMode::Free;
    /// The length of an automatic control, as a share of the distance to the neighbouring anchor.
    float autoControlLength = 1.0f / 3;
    std::vector<float> perAnchorNormalsAngle;
    float globalNormalsAngle = 0;
    bool flipNormals = false;
};

}  // namespace Routix
