/*
 * Walks a Bezier path in fine steps, keeps a vertex where it has bent enough, and gives every
 * vertex a normal. Cut fills the vertices, the bounds and the anchor indices that the later passes
 * read, so it runs first. In xyz space the normals are carried from vertex to vertex, closed up on
 * a loop and then twisted by the anchors' own angles; in the flat spaces they come straight from
 * tangent and up. Flipping comes last and applies to both.
 */
#include "game/vehicles/path/polyline.h"

#include <stdexcept>
#include <utility>

#include "game/vehicles/path/bezier_path.h"

namespace Routix {
namespace {

using engine::Vec3;

/// Steps per metre in which a segment is walked.
constexpr float Accuracy = 10;
// Lower bound on the caller's spacing, so that a request for zero does not set bend vertices
// almost on top of each other.
constexpr float MinVertexSpacing = 0.01f;
/// A loop whose normals miss each other by fewer degrees is left as it is.
constexpr float JoinTolerance = 0.1f;

/// One segment, counted from its first anchor: far from the origin, rounding would look like bends.
struct Cubic {
    explicit Cubic(const std::array<Vec3, 4>& points)
        : start(points[0]), first(points[1] - start), second(points[2] - start), end(points[3] - start) {}

    // The start is the origin here, so its term drops out; callers add start to get back into the
    // path's space.
    Vec3 OffsetAt(float t) const {
        const float rest = 1 - t;
        return first * (3 * rest * rest * t) + second * (3 * rest * t * t) + end * (t * t * t);
    }

    // The derivative's common factor of 3 is left out, since only the direction is returned.
    Vec3 TangentAt(float t) const {
        const float rest = 1 - t;
        const Vec3 derivative = first * (rest * rest) + (second - first) * (2 * rest * t) + (end - second) * (t * t);
        // A control that lies on its anchor leaves no derivative there.
        return engine::Normalize(derivative == Vec3() ? end : derivative);
    }

    // Chord plus half the control polygon. A straight 10 m segment with its controls in order on
    // the chord gives 10 + 10 / 2 = 15, so Cut walks it in 150 steps.
    float EstimatedLength() const {
        const float controlPolygon =
            engine::Length(first) + engine::Distance(first, second) + engine::Distance(second, end);
        return engine::Length(end) + controlPolygon / 2;
    }

    Vec3 start;
    Vec3 first;
    Vec3 second;
    Vec3 end;
};

Vec3 Reflect(const Vec3& vector, const Vec3& mirrorNormal) {
    return vector - engine::Project(vector, mirrorNormal) * 2.0f;
}

}  // namespace

Polyline::Polyline(const BezierPath& path, float maxAngleError, float minVertexSpacing) {
    if (!path.IsValid()) throw std::invalid_argument("The points of the path do not make whole segments");
    Cut(path, maxAngleError, std::max(minVertexSpacing, MinVertexSpacing));
    // Compares depth with height to tell a path on the ground from one drawn upright. A tie, as
    // for a straight line along x, counts as upright.
    up = bounds.Size().z > bounds.Size().y ? engine::Axis::Up : -engine::Axis::Forward;

    if (path.Space() == PathSpace::xyz) {
        CarryNormalAlong();
        if (path.IsClosed()) CloseNormals();
        // Twisting must follow closing: CloseNormals would take a difference between the anchors'
        // angles for an error and spread it away.
        TwistNormals(path);
    } else {
        for (Vertex& vertex : vertices) vertex.normal = -engine::Cross(vertex.tangent, up);
    }
    if (!path.FlipNormals()) return;
    for (Vertex& vertex : vertices) vertex.normal = -vertex.normal;
}

void Polyline::Cut(const BezierPath& path, float maxAngleError, float minVertexSpacing) {
    AddVertex(path.Points().front(), Cubic(path.GetPointsInSegment(0)).TangentAt(0));
    anchorVertices.push_back(0);
    // Runs on across anchors, so short segments cannot set bend vertices closer together than the
    // spacing.
    float walked = 0;
    for (int segment = 0; segment < path.NumSegments(); ++segment) {
        const Cubic curve(path.GetPointsInSegment(segment));
        const int steps = std::max(engine::CeilToInt(curve.EstimatedLength() * Accuracy), 1);
        const auto timeOf = [steps](int step) { return static_cast<float>(step) / static_cast<float>(steps); };
        const bool isLast = segment + 1 == path.NumSegments();
        Vec3 previous;
        Vec3 point = curve.OffsetAt(timeOf(1));
        for (int step = 1; step <= steps; ++step) {
            // The step after an anchor lies on the next segment, whose direction tells whether there is a corner.
            const bool isAnchor = step == steps;
            const Vec3 next = isAnchor && !isLast ? point + Cubic(path.GetPointsInSegment(segment + 1)).TangentAt(0)
                                                  : curve.OffsetAt(timeOf(step + 1));
            const auto bendFrom = [&](const Vec3& from) { return engine::Angle(point - from, next - point); };
            walked += engine::Distance(previous, point);
            // The bend from the previous step catches a sharp corner; the bend from the last
            // vertex catches a gentle curve whose small turns add up.
            const bool isBent =
                walked >= minVertexSpacing &&
                std::max(bendFrom(previous), bendFrom(vertices.back().point - curve.start)) > maxAngleError;
            // The end gets its vertex whatever the bend or spacing, so the pieces cover the whole
            // path.
            if (isBent || (isAnchor && isLast)) {
                AddVertex(curve.start + point, curve.TangentAt(timeOf(step)));
                walked = 0;
            }
            previous = std::exchange(point, next);
        }
        // An anchor without enough bend has no vertex of its own, and neighbouring anchors may
        // then share one index.
        anchorVertices.push_back(static_cast<int>(vertices.size()) - 1);
    }
}

void Polyline::AddVertex(const Vec3& point, const Vec3& tangent) {
    const float distance =
        vertices.empty() ? 0 : vertices.back().distance + engine::Distance(vertices.back().point, point);
    vertices.push_back({point, tangent, {}, distance});
    bounds.Include(point);
}

/// Starts upright and turns as little as it can from each vertex to the next, by two reflections.
void Polyline::CarryNormalAlong() {
    vertices[0].normal = engine::LookRotation(vertices[0].tangent) * engine::Axis::Up;
    for (std::size_t index = 1; index < vertices.size(); ++index) {
        const Vertex& before = vertices[index - 1];
        Vertex& vertex = vertices[index];
        const Vec3 way = vertex.point - before.point;
        // The first mirror carries the old tangent across the gap; this second one turns the
        // result onto the new tangent, and the normal goes along with it.
        const Vec3 mirror = vertex.tangent - Reflect(before.tangent, way);
        vertex.normal = engine::Normalize(Reflect(Reflect(before.normal, way), mirror));
    }
}

void Polyline::CloseNormals() {
    const float error = engine::SignedAngle(vertices.back().normal, vertices[0].normal, vertices[0].tangent);
    if (std::abs(error) < JoinTolerance) return;
    for (Vertex& vertex : vertices) {
        // With an error of 30 degrees the first vertex turns by 0, one halfway along by 15 and the
        // last by 30, which makes the ends meet without a jump.
        const float share = engine::InverseLerp(0, vertices.back().distance, vertex.distance);
        vertex.normal = engine::AngleAxis(error * share, vertex.tangent) * vertex.normal;
    }
}

void Polyline::TwistNormals(const BezierPath& path) {
    for (int anchor = 0; anchor < path.NumSegments(); ++anchor) {
        const int first = anchorVertices[anchor];
        const int last = anchorVertices[anchor + 1];
        // Starts after the shared vertex, which the segment before has already turned; only the
        // first segment includes its own start.
        for (int index = anchor == 0 ? 0 : first + 1; index <= last; ++index) {
            Vertex& vertex = vertices[index];
            const float share = engine::InverseLerp(vertices[first].distance, vertices[last].distance, vertex.distance);
            // Between anchor angles of 0 and 40 degrees, a vertex a quarter of the way along turns
            // by 10.
            const float angle = engine::LerpAngle(path.GetNormalAngle(anchor), path.GetNormalAngle(anchor + 1), share);
            vertex.normal = engine::AngleAxis(angle, vertex.tangent) * vertex.normal;
        }
    }
}

}  // namespace Routix
