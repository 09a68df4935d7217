#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/point_index.h"
#include "game/vehicles/path/bezier_path.h"
#include "game/vehicles/path/polyline.h"

namespace Routix {

/// What a distance beyond either end of a path means.
enum class EndOfPathInstruction { Loop, Reverse, Stop };

/// A path as straight pieces in world space. It answers in two ways: exactly, by distances or by times from 0 to 1; and
/// cheaply, by samples at every whole metre, where a sample's index is its distance.
///
/// The search among the samples looks only at a short window ahead of its last hit. That window belongs to the path,
/// and is shared by all who search it.
class VertexPath {
public:
    using End = EndOfPathInstruction;

    /// A place between two vertices.
    struct TimeOnPathData {
        int previousIndex = 0;
        int nextIndex = 0;
        float percentBetweenIndices = 0;
    };

    /// The length of the search window, in samples.
    static constexpr int LookingRange = 20;

    VertexPath(const BezierPath& path, const engine::Mat4& localToWorld, float maxAngleError, float minVertexSpacing);

    int NumPoints() const { return static_cast<int>(vertices.size()); }
    engine::Vec3 GetPoint(int index) const { return vertices.at(index).point; }
    engine::Vec3 GetTangent(int index) const { return vertices.at(index).tangent; }
    engine::Vec3 GetNormal(int index) const { return vertices.at(index).normal; }

    engine::Vec3 GetPointAtTime(float time, End end = End::Loop) const;
    engine::Vec3 GetPointAtDistance(float distance, End end = End::Loop) const;
    engine::Vec3 GetDirectionAtDistance(float distance, End end = End::Loop) const;
    engine::Vec3 GetDirectionAtDistance2(float distance, End end = End::Loop) const {
        return GetDirectionAtDistance(distance, end);
    }
    engine::Vec3 GetNormalAtDistance(float distance, End end = End::Loop) const;
    /// Looks along the path, with the normal as up.
    engine::Quat GetRotationAtDistance(float distance, End end = End::Loop) const;
    engine::Quat GetRotationAtDistance2(float distance, End end = End::Loop) const {
        return GetRotationAtDistance(distance, end);
    }

    // These search the whole path. Without `makeDataUpdate` they answer for the point of the last such search.
    engine::Vec3 GetClosestPointOnPath(const engine::Vec3& worldPoint);
    float GetClosestDistanceAlongPath(const engine::Vec3& worldPoint, bool makeDataUpdate = true);
    float GetClosestTimeOnPath(const engine::Vec3& worldPoint, bool makeDataUpdate = true);
    void UpateClosestPointOnPathData(const engine::Vec3& worldPoint);

    /// Builds the samples, once. The calls that need them do so themselves.
    void InitKDTreePath();
    bool IsKDTreeInited() const { return !samples.empty(); }
    /// The index of the last sample.
    int GetRoadLenght();

    /// The nearest sample in the window, which then starts there, but never one before the furthest that was returned.
    /// All samples are searched on request and when there is no last hit.
    engine::Vec3 GetClosestPointOnPathKDTree(const engine::Vec3& position, bool fullCheck);
    /// The same after moving the window back.
    engine::Vec3 GetClosestPointOnPathKDTree2(const engine::Vec3& position, bool fullCheck, int back);
    /// The index of the nearest of all samples. The window stays.
    int GetDistanceKDTree1(const engine::Vec3& position);
    int GetDistanceKDTree5(const engine::Vec3& position) { return GetDistanceKDTree1(position); }

    // An index outside the samples is clamped on an open path and wrapped on a loop. With no last hit, sample 0 counts.
    /// The last hit. At the path's end this also lets the next search return an earlier sample.
    int GetDist_OfLastPoint();
    /// 0 until the samples exist.
    int GetDist_LastPoint(int plusForward) const;
    engine::Vec3 GetPos_AtDistKD(int distance, int plusForward = 0);
    engine::Vec3 GetPos_LastPointKD(int plusForward) { return GetPos_AtDistKD(LastHit(), plusForward); }
    /// The way from a sample to the fifth after it; not normalised.
    engine::Vec3 GetDir_AtDist(int distance);
    engine::Vec3 GetDir_LastPoint(int plusForward) { return GetPos_LastPointKD(plusForward) - GetPos_LastPointKD(0); }
    int GetDist_Forward(int from, int forward);
    /// On an open path, the way to a sample that lies behind is the way to the end.
    int GetDistTo_SimpleForward(int from, int to);
    /// On an open path, the way to a sample that lies behind is 0.
    int GetDist_BetweenDist(int from, int to);

    /// Starts the window at a sample, and lets the next search return any sample in it.
    void SetNewPoint(int index);
    void SetToNextAfterEnd(int index) { SetNewPoint(index); }
    void SetToFirstPoint() { SetNewPoint(0); }
    void SetToLastPoint() { SetNewPoint(GetRoadLenght()); }
    /// Forgets the last hit.
    void ResetKDTree() { SetNewPoint(None); }
    /// Moves the window a hundred metres back.
    void ResetKDTree2();

    bool IsClosedLoop() const { return isClosedLoop; }
    float Length() const { return length; }

private:
    static constexpr int None = -1;

    Polyline::Vertex Between(const TimeOnPathData& place) const;
    Polyline::Vertex AtTime(float time, End end) const;
    float TimeOf(float distance) const { return length > 0 ? distance / length : 0; }
    int LastHit() const { return std::max(lastPointID, 0); }
    int Fit(std::int64_t index) const;
    int SearchWindow(const engine::Vec3& position);

    PathSpace space;
    bool isClosedLoop;
    float length = 0;
    /// Both in the path's own space.
    engine::Bounds bounds;
    engine::Vec3 up;

    std::vector<Polyline::Vertex> vertices;
    TimeOnPathData data;

    std::vector<engine::Vec3> samples;
    engine::PointIndex tree;
    int maxID = 0;
    /// The last hit, at which the window starts.
    int lastPointID = None;
    /// The search returns no sample before this one.
    int lastUsedID = None;
};

}  // namespace Routix
