#pragma once

#include "engine/scene/component.h"

class SpecialSegments;

namespace CourseSpline {
struct OffsetRange;
}

namespace Routix {
class RoutixSource;
}

namespace QNVehiclePhysics {

class Vehicle;

/// Steers a car along a path and knows how far it has come. It also keeps the player in the chosen lane and on the
/// road, and has a stuck player put back.
class VehicleSplineFollow : public engine::Component {
public:
    static void Describe(engine::Type<VehicleSplineFollow>& type);

    void SetPath(engine::Ref<Routix::RoutixSource> path) { routixSource = path; }
    void SetSegments(engine::Ref<SpecialSegments> table) { segments = table; }
    void SetVehicle(engine::Ref<Vehicle> car) { vehicle = car; }

    /// To be called after it was given a path.
    void Reset();
    void ResetOnStopEngine();
    void OnStopEngine() { StopAllRoutines(); }
    /// To be called after a teleport.
    void ForceUpdateNextPoint();
    /// Finds the car on the path and steers it.
    void UpdateSpline(bool isForceUpdate);
    /// Finds the nearest whole metre of the path: just ahead of the last one, or anywhere.
    void UpdateDataKDTree(bool fullCheck);
    void UpdateSegments();
    void SetCor_CheckingStuck(bool state);

    float GetDistOnPath(bool forceRecalculate = false);
    float GetDistToPath() const { return distToPath; }
    engine::Vec3 GetPosOnPath() const { return currPointOnPath; }
    engine::Vec3 GetNextPathPoint() const { return nextPointOnPath; }
    /// Where the car steers to.
    engine::Vec3 GetDestPointOnRoad();
    /// The sample nearest to a point ahead of the car. This moves the path's search window there.
    engine::Vec3 GetPointOnPathForward(float forwardValue);
    float GetAngleToNextPoint() const;
    /// -1 left of the path, 1 right of it, 0 within a metre of it.
    int GetSideOnRoad() const;
    /// Null outside all segments.
    const CourseSpline::OffsetRange* GetSegmentRange();
    /// How far the car may stray from the path here.
    float GetMaxPathOffset() const;
    bool CheckIf_IsOutBorder() const;
    bool CheckIf_NearBorder() const;
    bool CheckIf_NearBorder2() const;

    const engine::Ref<Vehicle>& GetVehicle() const { return vehicle; }
    const engine::Ref<Routix::RoutixSource>& RoutixSource() const { return routixSource; }
    /// As last found, without the look-up that `GetDistOnPath` may make.
    float DistOnPath() const { return distOnPath; }
    bool IsOutSideRoad() const { return isOutSideRoad; }
    int LastSafeDistOnRoad() const { return lastSafeDistOnRoad; }

private:
    void OnFrame() override;
    void OnPhysicsStep() override;

    void LocateExactly();
    void UpdateLastSafePoint();
    void TurnTowards(const engine::Vec3& point, float rate);
    void PushTowardsPath();
    engine::Task<> DisableBorderCheck();
    engine::Routine CheckIfStuck();
    engine::Routine CountStuckTry();

    engine::Ref<Vehicle> vehicle;
    engine::Ref<Routix::RoutixSource> routixSource;
    engine::Ref<SpecialSegments> segments;

    /// Metres along the path, and metres away from it.
    float distOnPath = 0;
    float distToPath = 0;
    float maxSplineOffset = 10;
    bool isInSegment = false;
    bool isOutSideRoad = false;
    /// Where the player left the road; -1 while on it.
    int lastSafeDistOnRoad = 0;

    /// How far ahead it aims.
    float distFwdToFindNewPoint = 5;
    float headingChangeSpeed = 5;
    /// The share of the angle to its aim by which the player's body is turned in a second.
    float turnSpeed = 0.5f;
    /// The strength of the push back onto the road.
    float powerRB = 1;
    float distanceToDetectBorder = 3;

    engine::Vec3 headCarPos;
    engine::Vec3 currPointOnPath;
    engine::Vec3 nextPointOnPath;
    engine::Vec3 dirOfNextPoint;
    engine::Vec3 destPointOnRoad;
    engine::Vec3 leftDirOfPoinOnPath;
    engine::Vec3 nearestBorderPoint;
    float segmentMaxOffset = 0;
    float heading = 0;
    float sideOnRoad = 0;
    bool isOnCurrLine = false;
    /// Whether a player who is off the road may be set back onto its border.
    bool borderOutCheck = true;

    float distOnPath_last = 0;
    int tries = 0;
    engine::RoutineHandle stuckCheck;
    engine::RoutineHandle stuckTries;
};

}  // namespace QNVehiclePhysics
