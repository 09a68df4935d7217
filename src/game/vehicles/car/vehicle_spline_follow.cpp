/*
 * Keeps a car on its path. Each frame UpdateSpline finds the car's place on the path, picks a
 * point ahead, and hands steering and throttle to Vehicle through SetAxis, along with the segment
 * whose limits apply there. The physics step turns and pushes the player's body by the points that
 * the last UpdateSpline left behind, so it relies on that having run. A separate routine watches
 * for a car that no longer moves and has LevelManager put it back on the path.
 */
#include "game/vehicles/car/vehicle_spline_follow.h"

#include "engine/physics/body.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/level/level_manager.h"
#include "game/vehicles/car/input_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/path/routix_source.h"

namespace QNVehiclePhysics {
namespace {

using engine::Vec3;

constexpr float InitialMaxOffset = 10;
constexpr int OnTheRoad = -1;
/// The player counts as in a lane this close to it, and as at the border this close to that.
constexpr float LaneReach = 3;
constexpr float BorderMargin = 1;
constexpr float BorderPush = 100000;
constexpr float BorderMovePause = 2;
/// How far ahead a player who is off the road looks for the path.
constexpr float ReturnLookAhead = 6;

constexpr float StuckInitDelay = 2;
constexpr float StuckCheckInterval = 2;
constexpr float StuckDistance = 1;
constexpr float StuckSpeed = 2;
/// Each further rescue within this many seconds puts the car this much further on.
constexpr float StuckTriesMemory = 5;
constexpr float MetresPerStuckTry = 10;

}  // namespace

void VehicleSplineFollow::Describe(engine::Type<VehicleSplineFollow>& type) {
    type.Field("routixSource", &VehicleSplineFollow::routixSource);
    type.Field("distFwdToFindNewPoint", &VehicleSplineFollow::distFwdToFindNewPoint);
    type.Field("headingChangeSpeed", &VehicleSplineFollow::headingChangeSpeed);
    type.Field("turnSpeed", &VehicleSplineFollow::turnSpeed);
    type.Field("powerRB", &VehicleSplineFollow::powerRB);
    type.Field("distanceToDetectBorder", &VehicleSplineFollow::distanceToDetectBorder);
}

// Clearing isInSegment makes GetMaxPathOffset fall back to the offset of the whole path until a
// segment is found again.
void VehicleSplineFollow::Reset() {
    segments = routixSource ? routixSource->Get<SpecialSegments>() : nullptr;
    nextPointOnPath = {};
    distToPath = heading = 0;
    maxSplineOffset = InitialMaxOffset;
    isInSegment = isOutSideRoad = false;
}

void VehicleSplineFollow::ResetOnStopEngine() {
    distToPath = heading = 0;
    lastSafeDistOnRoad = OnTheRoad;
    isOutSideRoad = false;
}

// Places the car's data at once, without waiting for it to drive. The steering starts again from
// straight, and the segment is looked up even if the path is far away.
void VehicleSplineFollow::ForceUpdateNextPoint() {
    heading = 0;
    UpdateSpline(true);
}

void VehicleSplineFollow::OnFrame() {
    if (vehicle->IsDriving()) UpdateSpline(false);
}

void VehicleSplineFollow::UpdateSpline(bool isForceUpdate) {
    if (!routixSource) return;
    // Read before the segment is looked up below, so on entering a segment its width reaches this
    // field one update later.
    maxSplineOffset = GetMaxPathOffset();
    if (vehicle->IsPlayer() || GameManager::Instance->BotUseKDTree()) {
        UpdateDataKDTree(false);
    } else {
        LocateExactly();
    }
    destPointOnRoad = GetDestPointOnRoad();
    distToPath = engine::Distance(currPointOnPath, headCarPos);
    UpdateLastSafePoint();
    // Further from the next point than twice the look-ahead, the car keeps the segment it had.
    const bool isNearPath = engine::Distance(nextPointOnPath, headCarPos) <= 2 * distFwdToFindNewPoint;
    if (segments && (isNearPath || isForceUpdate)) UpdateSegments();

    const Vec3 direction = engine::Normalize(Owner().PointToLocal(destPointOnRoad));
    // Limits how fast the steering may change: at a speed of 5, a frame of 0.02 s moves it by at
    // most 0.1.
    heading = engine::MoveTowards(heading, direction.x, engine::Time::Delta() * headingChangeSpeed);
    // The throttle turns negative when the destination lies behind the car.
    vehicle->SetAxis(heading, engine::Sign(direction.z), Vehicle::KeepBrake);
}

void VehicleSplineFollow::UpdateDataKDTree(bool fullCheck) {
    if (!routixSource) return;
    Routix::VertexPath& path = routixSource->Path();
    const int lookAhead = engine::ToInt(distFwdToFindNewPoint);
    headCarPos = Owner().Position();
    // This search must come first. The calls below take no position and work from the point it
    // found.
    currPointOnPath = path.GetClosestPointOnPathKDTree(headCarPos, fullCheck);
    distOnPath = static_cast<float>(path.GetDist_OfLastPoint());
    nextPointOnPath = path.GetPos_LastPointKD(lookAhead);
    dirOfNextPoint = path.GetDir_LastPoint(lookAhead);
}

void VehicleSplineFollow::LocateExactly() {
    Routix::VertexPath& path = routixSource->Path();
    headCarPos = Owner().Position();
    currPointOnPath = path.GetClosestPointOnPath(headCarPos);
    distOnPath = path.GetClosestDistanceAlongPath(headCarPos, false);
    nextPointOnPath = path.GetPointAtDistance(distOnPath + distFwdToFindNewPoint);
    dirOfNextPoint = path.GetDirectionAtDistance(distOnPath + distFwdToFindNewPoint);
}

Vec3 VehicleSplineFollow::GetDestPointOnRoad() {
    if (vehicle->IsBot() || !routixSource) return nextPointOnPath;
    leftDirOfPoinOnPath = engine::Normalize(engine::Cross(dirOfNextPoint, engine::Axis::Up));
    sideOnRoad = static_cast<float>(GetSideOnRoad());
    // With the car near the middle sideOnRoad is 0, and this is then the point on the path itself.
    nearestBorderPoint = currPointOnPath - leftDirOfPoinOnPath * (GetMaxPathOffset() * sideOnRoad);
    const Vec3 toLane = -leftDirOfPoinOnPath * (routixSource->GetDistBetweenLines() * InputManager::CurrentLane());
    isOnCurrLine = engine::Distance(currPointOnPath + toLane, headCarPos) < LaneReach;
    return nextPointOnPath + toLane;
}

// Acts only on a crossing: the distance along the path is noted once on leaving the road and
// dropped on return. Exactly on the limit nothing changes.
void VehicleSplineFollow::UpdateLastSafePoint() {
    if (vehicle->IsBot()) return;
    if (distToPath > maxSplineOffset && !isOutSideRoad) {
        lastSafeDistOnRoad = engine::ToInt(distOnPath);
        isOutSideRoad = true;
    } else if (distToPath < maxSplineOffset && isOutSideRoad) {
        lastSafeDistOnRoad = OnTheRoad;
        isOutSideRoad = false;
    }
}

const CourseSpline::OffsetRange* VehicleSplineFollow::GetSegmentRange() {
    const CourseSpline::OffsetRange* row = segments ? segments->LastRowAt(distOnPath) : nullptr;
    isInSegment = row != nullptr;
    // Without a row the old width stays here, but GetMaxPathOffset reads it only while isInSegment
    // holds.
    if (row) segmentMaxOffset = row->maxOffset;
    return row;
}

void VehicleSplineFollow::UpdateSegments() {
    vehicle->SetSegment(GetSegmentRange());
}

float VehicleSplineFollow::GetDistOnPath(bool forceRecalculate) {
    // A distance of 0 counts as not yet known and is looked up again.
    if (!routixSource || (!forceRecalculate && distOnPath != 0)) return distOnPath;
    if (forceRecalculate && vehicle->IsPlayer() && GameManager::Instance->UseMethod3()) {
        UpdateDataKDTree(false);
    } else {
        distOnPath = routixSource->Path().GetClosestDistanceAlongPath(headCarPos);
    }
    return distOnPath;
}

Vec3 VehicleSplineFollow::GetPointOnPathForward(float forwardValue) {
    const Vec3 ahead = Owner().Position() + Owner().Forward() * forwardValue;
    return routixSource->Path().GetClosestPointOnPathKDTree(ahead, true);
}

float VehicleSplineFollow::GetAngleToNextPoint() const {
    return engine::SignedAngle(Owner().Forward(), nextPointOnPath - headCarPos, engine::Axis::Up);
}

// Tells where the car is, not the path: -1 when the path lies more than 1 to its right, so the car
// is on the left, 1 for the opposite, and 0 in between.
int VehicleSplineFollow::GetSideOnRoad() const {
    const float pathToTheRight = Owner().PointToLocal(currPointOnPath).x;
    return pathToTheRight > 1 ? -1 : pathToTheRight < -1 ? 1 : 0;
}

float VehicleSplineFollow::GetMaxPathOffset() const {
    return isInSegment ? segmentMaxOffset : routixSource->SplineOffset();
}

bool VehicleSplineFollow::CheckIf_IsOutBorder() const {
    return distToPath > GetMaxPathOffset() + BorderMargin;
}

bool VehicleSplineFollow::CheckIf_NearBorder() const {
    return InputManager::CurrentLane() != 0 &&
           engine::Distance(headCarPos, nearestBorderPoint) < distanceToDetectBorder;
}

// With an offset of 5 this holds beyond 4 and CheckIf_IsOutBorder beyond 6. A car that is out is
// thus also near, which is why the physics step asks about being out first.
bool VehicleSplineFollow::CheckIf_NearBorder2() const {
    return distToPath > GetMaxPathOffset() - BorderMargin;
}

void VehicleSplineFollow::OnPhysicsStep() {
    // A car that stands has a destination from before it was placed there, and must not creep round towards that.
    if (vehicle->IsBot() || !routixSource || !vehicle->IsDriving()) return;
    if (isOnCurrLine) TurnTowards(destPointOnRoad, turnSpeed);

    if (CheckIf_IsOutBorder()) {
        // The car is set back on the border at most once per pause; in between it is only pushed
        // and turned.
        if (borderOutCheck) {
            Owner().SetPosition(nearestBorderPoint);
            DisableBorderCheck();
        }
        PushTowardsPath();
        TurnTowards(GetPointOnPathForward(ReturnLookAhead), 2 * turnSpeed);
    } else if (CheckIf_NearBorder2()) {
        TurnTowards(destPointOnRoad, 2 * turnSpeed);
        PushTowardsPath();
    }
}

void VehicleSplineFollow::TurnTowards(const Vec3& point, float rate) {
    const Vec3 local = Owner().PointToLocal(point);
    // A point 1 to the right and 1 ahead is 45 degrees off; at a rate of 2 and a step of 0.02 s
    // the car turns 1.8 degrees. The turn shrinks as the car comes round, so it does not swing
    // past.
    const float degrees = engine::ToDegrees(std::atan2(local.x, local.z)) * rate * engine::Time::Step;
    vehicle->GetBody()->MoveRotation(Owner().Rotation() * engine::AngleAxis(degrees, engine::Axis::Up));
}

void VehicleSplineFollow::PushTowardsPath() {
    // The side carries the sign: right of the path pushes left, left of it pushes right, and near
    // the middle there is no push.
    vehicle->GetBody()->AddForce(leftDirOfPoinOnPath * (sideOnRoad * powerRB * BorderPush));
}

engine::Task<> VehicleSplineFollow::DisableBorderCheck() {
    borderOutCheck = false;
    // Real time, so slow motion does not stretch the pause.
    co_await engine::RealSeconds(BorderMovePause);
    borderOutCheck = true;
}

void VehicleSplineFollow::SetCor_CheckingStuck(bool state) {
    // Stopping the old routine first keeps two checks from running side by side.
    stuckCheck.Stop();
    if (state) stuckCheck = Start(CheckIfStuck());
}

engine::Routine VehicleSplineFollow::CheckIfStuck() {
    tries = 0;
    co_await engine::Seconds(StuckInitDelay);
    while (true) {
        co_await engine::Seconds(StuckCheckInterval);
        // A skipped check leaves both the last distance and the count of tries as they were.
        if (!vehicle->IsDriving() || vehicle->IsDestroyed() || GameManager::Instance->IsInSlowMotion()) continue;

        const float distance = GetDistOnPath();
        if (std::abs(distOnPath_last - distance) < StuckDistance && vehicle->GetCurrSpeed() < StuckSpeed) {
            // The first rescue puts the car 0 m further on, the next 10, then 20, as long as each
            // follows before the count is cleared.
            Managers::LevelManager::Instance->TeleportPlayerToPath(static_cast<float>(tries) * MetresPerStuckTry);
            // Restarts the countdown, so an earlier one cannot clear the count in the middle of a
            // run of rescues.
            stuckTries.Stop();
            stuckTries = Start(CountStuckTry());
        } else {
            tries = 0;
        }
        distOnPath_last = distance;
    }
}

engine::Routine VehicleSplineFollow::CountStuckTry() {
    ++tries;
    co_await engine::Seconds(StuckTriesMemory);
    tries = 0;
}

}  // namespace QNVehiclePhysics
