/*
 * Moves the main camera along its own path behind the player's car. Each late frame eases the
 * offsets, may pull the camera back, finds the car on the camera's path, moves the camera and then
 * turns it towards the road ahead. Jumps use the same search but skip the smoothing. Two paths are
 * involved: cameraPath carries the camera, and playerPath supplies the points it looks at. Nothing
 * moves until the player's spline and both paths are known, which IsWired checks.
 */
#include "game/vehicles/camera/vehicle_camera_follow.h"

#include "engine/render/camera.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/level/level_manager.h"
#include "game/vehicles/car/input_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "game/vehicles/path/routix_source.h"

using engine::Vec3;
using QNVehiclePhysics::Vehicle;

namespace {

/// The share of the way to its target that an offset goes in a frame.
constexpr float OffsetEasing = 0.5f;
/// How far from the car towards the road ahead it looks: usually, and this near to the border.
constexpr float UsualLookShare = 0.5f;
// Near the border the view stays almost on the car itself.
constexpr float BorderLookShare = 0.05f;
constexpr float BorderNearness = 2;
/// The stretch over which the path's direction is taken. Sideways offsets are measured in it.
constexpr int DirectionSpan = 2;
/// How much further back it stands for a car that drives forwards.
constexpr float ThrottleSetback = 2;
// Given to the path search as its step back when the car may have been set back along the road;
// ordinary following passes 0.
constexpr int TeleportStepBack = 20;
constexpr float LookAtShiftSpan = 5;
constexpr float PlayerPollInterval = 0.1f;
constexpr float PovSmoothTime = 0.3f;

Vec3 RightOf(const Vec3& direction) {
    return engine::Cross(engine::Axis::Up, direction);
}

}  // namespace

void VehicleCameraFollow::Describe(engine::Type<VehicleCameraFollow>& type) {
    type.Field("playerPath", &VehicleCameraFollow::playerPath);
    type.Field("cameraPath", &VehicleCameraFollow::cameraPath);
    type.Field("backCamera", &VehicleCameraFollow::backCamera);
    type.Field("upCamera", &VehicleCameraFollow::upCamera);
    type.Field("rightCamera", &VehicleCameraFollow::rightCamera);
    type.Field("offsetForwardLookAt", &VehicleCameraFollow::offsetForwardLookAt);
    type.Field("lookATCenter", &VehicleCameraFollow::lookATCenter);
    type.Field("lookAtSpeed", &VehicleCameraFollow::lookAtSpeed);
    type.Field("lookPointPercent", &VehicleCameraFollow::lookPointPercent);
    type.Field("lookPointPercentSpeed", &VehicleCameraFollow::lookPointPercentSpeed);
    type.Field("smoothTime", &VehicleCameraFollow::smoothTime);
    type.Field("backSpeed", &VehicleCameraFollow::backSpeed);
    type.Field("minPOV", &VehicleCameraFollow::minPOV);
    type.Field("maxPOV", &VehicleCameraFollow::maxPOV);
    type.Field("timeToChangePov", &VehicleCameraFollow::timeToChangePov);
}

// All three sets of offsets start from the configured values, so there is nothing to ease at
// first, and restoring a stage before one was saved gives the initial offsets.
void VehicleCameraFollow::OnCreate() {
    Instance = this;
    cam = Get<engine::Camera>();
    init = live = saved = {backCamera, upCamera, rightCamera};
    liveLookPointPercent = lookPointPercent;
    GameManager::BeforeLevelUnload.Add(this, &VehicleCameraFollow::Reset);
    GameManager::BeforeLevelUnload.Add(this, &VehicleCameraFollow::ForceUpdatePos);
    GameManager::VehicleLoaded.Add(this, &VehicleCameraFollow::OnPlayerLoaded);
}

void VehicleCameraFollow::OnFirstFrame() {
    // Covers a player that was already there before this component subscribed to VehicleLoaded.
    if (const auto level = Managers::LevelManager::Instance; level && level->GetPlayer()) {
        OnPlayerLoaded(level->GetPlayer());
    }
    if (!IsWired()) return;
    // The search tree is reset before the jump, because the jump searches the path.
    cameraPath->Path().ResetKDTree();
    ForceUpdatePos();
}

void VehicleCameraFollow::OnPlayerLoaded(engine::Ref<Vehicle> vehicle) {
    playerSpline = vehicle->Spline();
    if (const auto level = Managers::LevelManager::Instance) playerPath = level->PlayerRoutixSource();
}

bool VehicleCameraFollow::IsWired() const {
    return playerSpline && playerPath && cameraPath;
}

// Call it only after IsWired has passed, since it dereferences the spline without a check.
Vehicle& VehicleCameraFollow::Player() const {
    return *playerSpline->GetVehicle();
}

void VehicleCameraFollow::SetOffset(float back, float up, float right) {
    backCamera = back;
    upCamera = up;
    rightCamera = right;
}

// Sets the live offsets as well as the wanted ones, so the camera does not ease into the saved
// stage.
void VehicleCameraFollow::SetSavedStage() {
    live = saved;
    SetOffset(saved.back, saved.up, saved.right);
}

void VehicleCameraFollow::OnLateFrame() {
    if (!IsWired() || !Player().IsDriving()) return;
    EaseSettings();
    if (GameManager::Instance->Config()->CameraBackwardSystem()) PullBackUntilVisible();
    Follow();
    Look();
}

// Live values move part of the way to the wanted ones: a back offset going from 6 to 10 is 8 after
// one frame and 9 after two.
void VehicleCameraFollow::EaseSettings() {
    live = {engine::Lerp(live.back, backCamera, OffsetEasing), engine::Lerp(live.up, upCamera, OffsetEasing),
            engine::Lerp(live.right, rightCamera, OffsetEasing)};
    liveLookPointPercent = engine::Lerp(liveLookPointPercent, lookPointPercent, lookPointPercentSpeed);
    // With a spline offset of 8, the car counts as near the border once it is more than 6 from the
    // path. The look share chosen here is first eased towards in the next frame.
    const bool isNearBorder = playerSpline->GetDistToPath() > playerPath->SplineOffset() - BorderNearness;
    lookPointPercent = isNearBorder ? BorderLookShare : UsualLookShare;
}

void VehicleCameraFollow::PullBackUntilVisible() {
    // Scaled by time, so at a speed of 10 the camera gains or gives back ten units a second at any
    // frame rate.
    const float step = backSpeed * engine::Time::Delta();
    if (!IsVisible(Player().Owner())) {
        pullBack += step;
    } else if (pullBack > 0) {
        pullBack -= step;
    }
}

// The loop has no end of its own, so whoever starts the routine has to stop it.
engine::Routine VehicleCameraFollow::CheckingVisible() {
    while (true) {
        co_await engine::EndOfFrame();
        if (IsWired() && Player().IsDriving()) PullBackUntilVisible();
    }
}

bool VehicleCameraFollow::IsVisible(const engine::Object& object) const {
    return cam->ViewFrustum().Contains(object.Position());
}

// The search leaves its last point in the path, and RightOfPath reads the direction there. Call
// this first, or the sideways offset follows an older place.
float VehicleCameraFollow::FindPlaceOnPath(int stepBack) {
    Routix::VertexPath& path = cameraPath->Path();
    const Vec3 car = Player().Owner().Position();
    Vec3 nearest = path.GetClosestPointOnPathKDTree2(car, false, stepBack);
    // While another camera was on, the car may have driven further than the search looks at once.
    for (Vec3 next;
         engine::Distance(next = path.GetClosestPointOnPathKDTree(car, false), car) < engine::Distance(nearest, car);) {
        // Only a strictly nearer point continues the loop, so it ends as soon as a search brings
        // no gain.
        nearest = next;
    }
    // The way beyond the last whole metre keeps the camera from stepping along with the samples.
    const float beyond = engine::Dot(car - path.GetPos_LastPointKD(0), path.GetDir_LastPoint(1));
    // With the last point at 120 and the car 0.4 beyond it, the car is at 120.4. A back offset of
    // 6 and full throttle of 1 then put the camera at 112.4.
    const float carDistance = static_cast<float>(path.GetDist_OfLastPoint()) + engine::Clamp(beyond, -1, 1);
    return carDistance - live.back - ThrottleSetback * Player().GetThrottle();
}

Vec3 VehicleCameraFollow::PointOnPath(float distance) const {
    using End = Routix::EndOfPathInstruction;
    const Routix::VertexPath& path = cameraPath->Path();
    // A place before the start, such as -3, wraps to the end of a closed loop but stays at the
    // first point of an open path.
    return path.GetPointAtDistance(distance, path.IsClosedLoop() ? End::Loop : End::Stop) + engine::Axis::Up * live.up;
}

Vec3 VehicleCameraFollow::RightOfPath() const {
    return RightOf(cameraPath->Path().GetDir_LastPoint(DirectionSpan));
}

// With 4 between the lines, a share of 0.5 and lane 1, the shift is 2. Lane 0 gives none, and a
// negative lane shifts to the left.
float VehicleCameraFollow::CameraShift() const {
    const float share = GameManager::Instance->Config()->PercentShiftCameraPerLine01();
    return cameraPath->GetDistBetweenLines() * InputManager::CurrentLane() * share;
}

void VehicleCameraFollow::Follow() {
    // The pull back is applied only here, so jumps ignore it.
    const Vec3 base = PointOnPath(FindPlaceOnPath(0) - pullBack);
    const Vec3 wanted = base + RightOfPath() * (live.right + CameraShift());
    Owner().SetPosition(engine::SmoothDamp(Owner().Position(), wanted, dampVector, smoothTime, engine::Time::Delta()));
}

Vec3 VehicleCameraFollow::LookTarget(float further) const {
    const float distance = playerSpline->GetDistOnPath() + offsetForwardLookAt + further;
    // The lookup takes whole numbers, so this point advances in steps; Look smooths them out.
    return playerPath->Path().GetPos_AtDistKD(engine::ToInt(distance));
}

void VehicleCameraFollow::Look() {
    pointOnPatch = engine::Lerp(pointOnPatch, LookTarget(), engine::Time::Delta());
    // With lookATCenter off, a share of 0.5 and a speed of 0.5 aim a quarter of the way from the
    // car to the road point.
    const float share = lookATCenter ? 1 : liveLookPointPercent * lookAtSpeed;
    Owner().LookAt(engine::LerpUnclamped(Player().Owner().Position(), pointOnPatch, share));
}

Vec3 VehicleCameraFollow::LookAtShift() const {
    // The first point lies behind the second, so this product points to the same side as RightOf
    // does for the driving direction.
    const Vec3 left = engine::Cross(LookTarget() - LookTarget(LookAtShiftSpan), engine::Axis::Up);
    return engine::Normalize(left) * (playerPath->GetDistBetweenLines() * InputManager::CurrentLane());
}

void VehicleCameraFollow::ForceUpdatePos() {
    if (!IsWired()) return;
    const Vec3 base = PointOnPath(FindPlaceOnPath(0));
    // In the middle of a run it returns to the car's lane, or a car in an outer one would be out of the picture.
    JumpTo(Player().IsDriving() ? base + RightOfPath() * CameraShift() : base);
}

void VehicleCameraFollow::ResetCameraPath() {
    if (IsWired()) JumpTo(PointOnPath(FindPlaceOnPath(TeleportStepBack)));
}

void VehicleCameraFollow::JumpTo(const Vec3& place) {
    // The sideways offset follows the way the camera faced before the jump, because it is turned
    // only afterwards.
    Owner().SetPosition(place + RightOf(Owner().Forward()) * live.right);
    // Set outright, or the view would drift over from the old road point after the jump.
    pointOnPatch = LookTarget();
    Owner().LookAt(engine::LerpUnclamped(Player().Owner().Position(), pointOnPatch, liveLookPointPercent));
}

engine::Task<> VehicleCameraFollow::ForceLookAtPlayer() {
    while (!playerSpline || playerSpline->GetDistOnPath() == 0) co_await engine::RealSeconds(PlayerPollInterval);
    // A distance of exactly 0 is taken to mean that the car has not been placed on its path yet.
    ForceUpdatePos();
}

void VehicleCameraFollow::SaveInitPos() {
    initPos = Owner().Position();
    initRot = Owner().Rotation();
}

// Needs an earlier SaveInitPos, since the stored pose is not filled in anywhere else.
void VehicleCameraFollow::LoadInitPos() {
    Owner().SetPose(initPos, initRot);
    cameraPath->Path().ResetKDTree();
}

engine::Routine VehicleCameraFollow::ChangePov() {
    // The fraction is cut off because easing stops just short of its goal: 60.02 still counts as
    // 60 and goes up to 80, while 79.98 goes back down.
    const float target = std::trunc(cam->fieldOfView) == minPOV ? maxPOV : minPOV;
    float velocity = 0;
    for (float left = timeToChangePov; left > 0; left -= engine::Time::Delta()) {
        cam->fieldOfView = engine::SmoothDamp(cam->fieldOfView, target, velocity, PovSmoothTime, engine::Time::Delta());
        co_await engine::NextFrame();
    }
}
