/*
 * Builds, reads and edits paths of cubic curves, kept as one flat list of points with three to a
 * segment and a closing anchor if the path is open. Content gives either a bare list of anchors or
 * a set of fields, and both ways end in the same check of the extent. From anchors, a direction is
 * worked out at each one from its neighbours, and the controls are laid along it on both sides,
 * which makes the joints smooth. Changes to the points raise the event once they are complete.
 */
#include "game/vehicles/path/bezier_path.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/core.h>

#include "engine/content/content_node.h"

namespace Routix {
namespace {

using engine::Vec3;

/// In metres; the packaged roads stay within 2 km of their start and are about as long. The vertex path has a vertex
/// for every metre or so, so these bound its memory and the work of building it.
constexpr float FarthestPoint = 100'000;
constexpr float LongestPath = 200'000;

Vec3 Level(const Vec3& vector) {
    return {vector.x, 0, vector.z};
}

// Rise over level run: a way of (3, 2, 4) has a run of 5 and a slope of 0.4. A vertical or zero
// way counts as level, which avoids a division by zero.
float SlopeOf(const Vec3& way) {
    const float run = engine::Length(Level(way));
    return run > 0 ? way.y / run : 0;
}

/// The direction at an anchor, from the ways that lead to it and on from it. At an end one of them is zero.
Vec3 DirectionAt(const Anchor& anchor, const Vec3& in, const Vec3& out) {
    // The ways are added at full length, so without a heading the direction leans towards the
    // longer one.
    const Vec3 level = anchor.heading ? engine::AngleAxis(*anchor.heading, engine::Axis::Up) * engine::Axis::Forward
                                      : engine::Normalize(Level(in + out));
    // At an end the missing way borrows the other's slope, so the mean is that same slope. Between
    // slopes of 0.1 and 0.3 it is 0.06 / 0.4 = 0.15, and at a crest, a dip or the edge of a level
    // stretch it is 0.
    const float before = SlopeOf(in == Vec3() ? out : in);
    const float after = SlopeOf(out == Vec3() ? in : out);
    // The harmonic mean is gentle enough never to overshoot.
    const float slope = before * after > 0 ? 2 * before * after / (before + after) : 0;
    return engine::Normalize(level + engine::Axis::Up * slope);
}

Anchor ReadAnchor(const engine::ContentNode& node) {
    const auto numbers = node.As<std::vector<float>>();
    if (numbers.size() != 3 && numbers.size() != 4) node.Fail("An anchor is [x, y, z] or [x, y, z, heading]");
    return {{numbers[0], numbers[1], numbers[2]}, numbers.size() == 4 ? std::optional(numbers[3]) : std::nullopt};
}

void ReadAnchors(BezierPath& path, const engine::ContentNode& list) {
    std::vector<Anchor> anchors;
    for (const engine::ContentNode& item : list.Items()) anchors.push_back(ReadAnchor(item));
    // SetAnchors makes the same demand, but here the failure is tied to the content node.
    if (anchors.size() < 2) list.Fail("A path needs at least two anchors");
    path.SetAnchors(anchors);
}

/// A curve lies inside its control points, and is no longer than the way through them.
void CheckExtent(const BezierPath& path, const engine::ContentNode& node) {
    const std::vector<Vec3>& points = path.Points();
    float length = 0;
    for (std::size_t index = 0; index < points.size(); ++index) {
        const Vec3& point = points[index];
        if (!(std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z)}) <= FarthestPoint)) {
            node.Fail(fmt::format("A path stays within {} m of the origin", FarthestPoint));
        }
        if (index > 0) length += engine::Distance(point, points[index - 1]);
    }
    if (length > LongestPath) node.Fail(fmt::format("A path is at most {} m long", LongestPath));
}

void ReadPath(BezierPath& path, const engine::ContentNode& node) {
    if (node.IsList()) {
        ReadAnchors(path, node);
    } else {
        engine::ContentNode fields = node;
        // This key is not a described field, so it is taken out of a copy; the node itself still
        // has it for the lookup below.
        fields.Remove("anchors");
        fields.ReadFields(engine::ValueOf(path));
        // Has to come after the other fields, because SetAnchors uses isClosed and
        // autoControlLength, and it replaces any points that were read.
        if (const engine::ContentNode* anchors = node.Find("anchors")) ReadAnchors(path, *anchors);
        if (!path.IsValid()) {
            node.Fail("A path needs anchors, or three points for each segment and one more if it is open");
        }
    }
    CheckExtent(path, node);
}

}  // namespace

void BezierPath::Describe(engine::Type<BezierPath>& type) {
    type.Field("points", &BezierPath::points);
    type.Field("isClosed", &BezierPath::isClosed);
    type.Field("space", &BezierPath::space);
    type.Field("controlMode", &BezierPath::controlMode);
    type.Field("autoControlLength", &BezierPath::autoControlLength);
    type.Field("perAnchorNormalsAngle", &BezierPath::perAnchorNormalsAngle);
    type.Field("globalNormalsAngle", &BezierPath::globalNormalsAngle);
    type.Field("flipNormals", &BezierPath::flipNormals);
    type.ReadsContentWith(ReadPath);
}

BezierPath BezierPath::Around(const Vec3& center, bool is2D) {
    const Vec3 half = engine::Axis::Right * 2.0f;
    BezierPath path;
    path.space = is2D ? PathSpace::xy : PathSpace::xyz;
    path.SetAnchors(std::array{Anchor{center - half}, Anchor{center + half}});
    return path;
}

void BezierPath::SetAnchors(std::span<const Anchor> anchors) {
    const std::size_t count = anchors.size();
    if (count < 2) throw std::invalid_argument("A path needs at least two anchors");
    const auto wayFrom = [&](std::size_t index) {
        // The last anchor of an open path has no way on, and its zero also serves as the way into
        // the first one.
        const bool isEnd = !isClosed && index + 1 == count;
        return isEnd ? Vec3() : anchors[(index + 1) % count].position - anchors[index].position;
    };
    const auto directionAt = [&](std::size_t index) {
        return DirectionAt(anchors[index], wayFrom((index + count - 1) % count), wayFrom(index));
    };

    points.clear();
    // Four anchors make three segments and 10 points if the path is open, or four segments and 12
    // points if it is closed.
    for (std::size_t index = 0; index < (isClosed ? count : count - 1); ++index) {
        const std::size_t next = (index + 1) % count;
        const float reach = engine::Length(wayFrom(index)) * autoControlLength;
        points.push_back(anchors[index].position);
        points.push_back(anchors[index].position + directionAt(index) * reach);
        points.push_back(anchors[next].position - directionAt(next) * reach);
    }
    if (!isClosed) points.push_back(anchors.back().position);
    controlMode = ControlMode::Automatic;
    OnModified.Raise();
}

void BezierPath::MoveAnchor(int anchor, const Vec3& position) {
    const int count = static_cast<int>(points.size());
    const Vec3 shift = position - points.at(anchor * 3);
    // Covers the control before the anchor, the anchor and the control after it. In a closed path
    // of 12 points, anchor 0 shifts points 11, 0 and 1; an open path skips the neighbours that its
    // ends lack. The other controls are not worked out again, even in automatic mode.
    for (int index = anchor * 3 - 1; index <= anchor * 3 + 1; ++index) {
        if (isClosed || (index >= 0 && index < count)) points[(index + count) % count] += shift;
    }
    OnModified.Raise();
}

std::array<Vec3, 4> BezierPath::GetPointsInSegment(int segment) const {
    const std::size_t first = static_cast<std::size_t>(segment) * 3;
    // The wrap matters for the last segment of a closed path: with 6 points, segment 1 takes
    // points 3, 4, 5 and 0.
    return {points.at(first), points.at(first + 1), points.at(first + 2), points[(first + 3) % points.size()]};
}

float BezierPath::GetNormalAngle(int anchor) const {
    const auto index = static_cast<std::size_t>(anchor % NumAnchorPoints());
    // Anchors past the end of the list get the global angle alone. The index wraps, so the anchor
    // after the last is the first again.
    return globalNormalsAngle + (index < perAnchorNormalsAngle.size() ? perAnchorNormalsAngle[index] : 0);
}

}  // namespace Routix
