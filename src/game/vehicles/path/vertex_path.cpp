/*
 * Answers questions about a path in world space in two ways. Exact queries blend between polyline
 * vertices by time or distance. The KDTree queries work on samples one metre apart, built once on
 * first need, whose index doubles as the distance. Following a moving object keeps state between
 * calls: lastPointID is where the next window starts, and lastUsedID holds the returned point from
 * slipping back.
 */
#include "game/vehicles/path/vertex_path.h"

#include <algorithm>

namespace Routix {
namespace {

using engine::Vec3;

// Samples ahead to which GetDir_AtDist looks.
constexpr int DirectionSpan = 5;
// Samples by which ResetKDTree2 steps back.
constexpr int ResetDistance = 100;

// Brings a time into 0 to 1: 1.25 becomes 0.25 on Loop, 0.75 on Reverse and 1 on Stop. A time that
// is not finite, as from dividing by a zero length, counts as the start.
float WithinPath(float time, EndOfPathInstruction end) {
    if (!std::isfinite(time)) return 0;
    switch (end) {
        case EndOfPathInstruction::Loop: return engine::Repeat(time, 1);
        case EndOfPathInstruction::Reverse: return engine::PingPong(time, 1);
        default: return engine::Clamp01(time);
    }
}

}  // namespace

VertexPath::VertexPath(const BezierPath& path, const engine::Mat4& localToWorld, float maxAngleError,
                       float minVertexSpacing)
    : space(path.Space()), isClosedLoop(path.IsClosed()) {
    Polyline line(path, maxAngleError, minVertexSpacing);
    bounds = line.bounds;
    up = line.up;
    vertices = std::move(line.vertices);
    // Length, vertex distances and bounds stay in the path's own units; only points, tangents and
    // normals are transformed below.
    length = vertices.back().distance;
    for (Polyline::Vertex& vertex : vertices) {
        vertex.point = engine::TransformPoint(localToWorld, vertex.point);
        vertex.tangent = engine::Normalize(engine::TransformVector(localToWorld, vertex.tangent));
        vertex.normal = engine::Normalize(engine::TransformVector(localToWorld, vertex.normal));
    }
}

// The blended tangent and normal are not normalized again, so they can be shorter than one.
Polyline::Vertex VertexPath::Between(const TimeOnPathData& place) const {
    const Polyline::Vertex& from = vertices[place.previousIndex];
    const Polyline::Vertex& to = vertices[place.nextIndex];
    const float share = place.percentBetweenIndices;
    return {engine::Lerp(from.point, to.point, share), engine::Lerp(from.tangent, to.tangent, share),
            engine::Lerp(from.normal, to.normal, share), engine::Lerp(from.distance, to.distance, share)};
}

Polyline::Vertex VertexPath::AtTime(float time, End end) const {
    const float distance = WithinPath(time, end) * length;
    // Leaving out the first and last vertex means the result always has a neighbour before it and
    // can be read. With distances 0, 4 and 10, a distance of 7 gives index 2 and a share of (7 -
    // 4) / 6 = 0.5.
    const auto next =
        std::ranges::upper_bound(vertices.begin() + 1, vertices.end() - 1, distance, {}, &Polyline::Vertex::distance);
    const int index = static_cast<int>(next - vertices.begin());
    return Between({index - 1, index, engine::InverseLerp(next[-1].distance, next->distance, distance)});
}

Vec3 VertexPath::GetPointAtTime(float time, End end) const {
    return AtTime(time, end).point;
}

Vec3 VertexPath::GetPointAtDistance(float distance, End end) const {
    return AtTime(TimeOf(distance), end).point;
}

Vec3 VertexPath::GetDirectionAtDistance(float distance, End end) const {
    return AtTime(TimeOf(distance), end).tangent;
}

Vec3 VertexPath::GetNormalAtDistance(float distance, End end) const {
    return AtTime(TimeOf(distance), end).normal;
}

engine::Quat VertexPath::GetRotationAtDistance(float distance, End end) const {
    const Polyline::Vertex place = AtTime(TimeOf(distance), end);
    return engine::LookRotation(place.tangent, place.normal);
}

Vec3 VertexPath::GetClosestPointOnPath(const Vec3& worldPoint) {
    UpateClosestPointOnPathData(worldPoint);
    return Between(data).point;
}

// Without an update the point is ignored and the answer comes from the last search.
float VertexPath::GetClosestDistanceAlongPath(const Vec3& worldPoint, bool makeDataUpdate) {
    if (makeDataUpdate) UpateClosestPointOnPathData(worldPoint);
    return Between(data).distance;
}

float VertexPath::GetClosestTimeOnPath(const Vec3& worldPoint, bool makeDataUpdate) {
    return TimeOf(GetClosestDistanceAlongPath(worldPoint, makeDataUpdate));
}

void VertexPath::UpateClosestPointOnPathData(const Vec3& worldPoint) {
    // A loop's last vertex lies on its first, so it needs no closing piece.
    float nearest = engine::Infinity;
    for (int index = 0; index + 1 < NumPoints(); ++index) {
        const Vec3 offset = worldPoint - vertices[index].point;
        const Vec3 way = vertices[index + 1].point - vertices[index].point;
        // Projects the point onto the piece: 4 m along one of 10 m gives 40 / 100 = 0.4.
        const float share = engine::InverseLerp(0, engine::LengthSquared(way), engine::Dot(offset, way));
        if (const float distance = engine::LengthSquared(offset - way * share); distance < nearest) {
            nearest = distance;
            data = {index, index + 1, share};
        }
    }
}

void VertexPath::InitKDTreePath() {
    if (IsKDTreeInited()) return;
    // A length of 12.7 gives maxID 12 and 13 samples, 0 to 12; the last 0.7 m has none of its own.
    maxID = engine::FloorToInt(length);
    const End end = isClosedLoop ? End::Loop : End::Stop;
    for (int metre = 0; metre <= maxID; ++metre) samples.push_back(GetPointAtDistance(static_cast<float>(metre), end));
    tree = engine::PointIndex(samples);
}

int VertexPath::GetRoadLenght() {
    InitKDTreePath();
    return maxID;
}

// Brings an index onto the road. On a loop, samples 0 and maxID count as one place: with maxID 12,
// 13 becomes 1, 24 becomes 12 and -1 becomes 11. The test for a zero maxID avoids a division by
// zero, and 64 bits keep the callers' sums from overflowing.
int VertexPath::Fit(std::int64_t index) const {
    if (!isClosedLoop || maxID == 0) return static_cast<int>(engine::Clamp<std::int64_t>(index, 0, maxID));
    if (index > maxID) return static_cast<int>((index - 1) % maxID + 1);
    return static_cast<int>(index < 0 ? (index % maxID + maxID) % maxID : index);
}

// Looks only forwards from the last hit, so a nearby stretch of road outside the window cannot
// capture the search.
int VertexPath::SearchWindow(const Vec3& position) {
    const int start = engine::Clamp(lastPointID, 0, maxID);
    int hit = start;
    float nearest = engine::Infinity;
    for (int index = start; index < start + LookingRange; ++index) {
        // Past the end of an open path the window is filled with the origin, which stands for the last sample.
        const Vec3 sample = index <= maxID || isClosedLoop ? samples[index % (maxID + 1)] : Vec3();
        if (const float distance = engine::LengthSquared(sample - position); distance < nearest) {
            nearest = distance;
            hit = index;
        }
    }
    if (hit <= maxID) return hit;
    // The hit has run past the last sample. Forgetting lastUsedID lets the caller's maximum begin
    // again at the low index after a wrap.
    lastUsedID = None;
    return isClosedLoop ? hit % (maxID + 1) : maxID;
}

Vec3 VertexPath::GetClosestPointOnPathKDTree(const Vec3& position, bool fullCheck) {
    InitKDTreePath();
    if (fullCheck || lastPointID == None) {
        lastPointID = lastUsedID = tree.Nearest(position);
    } else {
        lastPointID = SearchWindow(position);
        // The window may start further back, but the returned sample does not retreat until
        // lastUsedID is reset.
        lastUsedID = std::max(lastUsedID, lastPointID);
    }
    return samples[lastUsedID];
}

Vec3 VertexPath::GetClosestPointOnPathKDTree2(const Vec3& position, bool fullCheck, int back) {
    // With the last hit at 40 and back 10 the window starts at 30. It stops at 0 and does not
    // wrap, even on a loop.
    if (lastPointID != None) lastPointID = std::max(lastPointID - back, 0);
    return GetClosestPointOnPathKDTree(position, fullCheck);
}

// Searches all samples and leaves the following state untouched.
int VertexPath::GetDistanceKDTree1(const Vec3& position) {
    InitKDTreePath();
    return tree.Nearest(position);
}

int VertexPath::GetDist_OfLastPoint() {
    if (!IsKDTreeInited()) return 0;
    if (lastPointID >= maxID) lastUsedID = None;
    // SetNewPoint stores its index unchecked, so it may lie beyond the road.
    if (lastPointID > maxID) lastPointID = isClosedLoop ? 0 : maxID;
    return LastHit();
}

// Being const, it cannot build the samples and relies on maxID as InitKDTreePath left it.
int VertexPath::GetDist_LastPoint(int plusForward) const {
    return Fit(std::int64_t{LastHit()} + plusForward);
}

Vec3 VertexPath::GetPos_AtDistKD(int distance, int plusForward) {
    InitKDTreePath();
    return samples[Fit(std::int64_t{distance} + plusForward)];
}

// Not normalized: the vector shortens near the end of an open path and is zero at its last sample.
Vec3 VertexPath::GetDir_AtDist(int distance) {
    return GetPos_AtDistKD(distance, DirectionSpan) - GetPos_AtDistKD(distance);
}

int VertexPath::GetDist_Forward(int from, int forward) {
    InitKDTreePath();
    const int index = Fit(std::int64_t{from} + forward);
    // Names the shared place of a loop by its start: from 10, 2 forward on a road of 12 gives 0.
    return isClosedLoop && index == maxID ? 0 : index;
}

// On a road of 12, from 10 to 3 is 12 - 10 + 3 = 5 round a loop; on an open path it is the 2 that
// remain.
int VertexPath::GetDistTo_SimpleForward(int from, int to) {
    if (to >= from) return to - from;
    return GetRoadLenght() - from + (isClosedLoop ? to : 0);
}

int VertexPath::GetDist_BetweenDist(int from, int to) {
    InitKDTreePath();
    // A target behind is reached round the loop, but counts as 0 on an open path, unlike in
    // GetDistTo_SimpleForward.
    if (to < from) return isClosedLoop ? Fit(std::int64_t{to} - from) : 0;
    return (isClosedLoop ? to : std::min(to, maxID)) - from;
}

void VertexPath::SetNewPoint(int index) {
    lastPointID = index;
    lastUsedID = None;
}

void VertexPath::ResetKDTree2() {
    lastPointID = GetDist_LastPoint(-ResetDistance);
    // One below the new start, so whichever sample the next window finds becomes the one returned.
    lastUsedID = lastPointID - 1;
}

}  // namespace Routix
