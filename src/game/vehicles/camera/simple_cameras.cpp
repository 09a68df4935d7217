/*
 * Small camera components that work independently of each other. CameraFollowPath and CameraFollow
 * move and turn their object every frame, CameraLookAt only turns it, CameraCulling copies its
 * settings to a camera, and ButtonCameraChange reacts to the start and end of a level. The
 * followers do nothing until they have a target, which is either set as a field or looked up as
 * the player.
 */
#include "game/vehicles/camera/simple_cameras.h"

#include "engine/canvas/controls/control.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/level/level_manager.h"
#include "game/vehicles/camera/car_camera_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/path/routix_source.h"

using engine::Input;
using engine::Key;
using engine::Time;
using engine::Vec3;

namespace {

constexpr float TakeOverDelay = 1;
constexpr float FollowSmoothTime = 0.5f;

// Null without a level manager, and callers also have to expect a level that has no player yet.
engine::Ref<QNVehiclePhysics::Vehicle> PlayerCar() {
    return Managers::LevelManager::Instance ? Managers::LevelManager::Instance->GetPlayer() : nullptr;
}

/// Swings one vector towards another about the origin, while its length changes evenly.
Vec3 Swing(const Vec3& from, const Vec3& to, float share) {
    // A zero vector has no direction to turn from or to, so the points are blended in a straight
    // line.
    if (from == Vec3() || to == Vec3()) return engine::Lerp(from, to, share);
    // Halfway from (0, 0, 2) to (4, 0, 0) the direction has turned by 45 degrees and the length is
    // 3.
    const engine::Quat turn = engine::Slerp(engine::Quat(), engine::FromToRotation(from, to), engine::Clamp01(share));
    return turn * engine::Normalize(from) * engine::Lerp(engine::Length(from), engine::Length(to), share);
}

void TurnTowards(engine::Object& object, const Vec3& point, float share) {
    // Seen from the point itself there is no direction to look in, so the rotation stays as it is.
    if (point == object.Position()) return;
    const engine::Quat wanted = engine::LookRotation(point - object.Position());
    // The clamp keeps a long frame or a high speed from turning past the target.
    object.SetRotation(engine::Slerp(object.Rotation(), wanted, engine::Clamp01(share)));
}

}  // namespace

void CameraFollowPath::Describe(engine::Type<CameraFollowPath>& type) {
    type.Field("target", &CameraFollowPath::target);
    type.Field("routixSourceCamera", &CameraFollowPath::routixSourceCamera);
    type.Field("findPlayer", &CameraFollowPath::findPlayer);
    type.Field("offsetBack", &CameraFollowPath::offsetBack);
    type.Field("offsetUp", &CameraFollowPath::offsetUp);
    type.Field("offsetRight", &CameraFollowPath::offsetRight);
    type.Field("offsetChangeSpeed", &CameraFollowPath::offsetChangeSpeed);
}

engine::Task<> CameraFollowPath::TakeOver() {
    // Counted in real time, so a paused or slowed game does not hold it up.
    co_await engine::RealSeconds(TakeOverDelay);
    // Switched off meanwhile, it would leave no camera at all.
    if (!IsActiveAndEnabled()) co_return;
    // Switches off only the camera component. Its object stays active, and so do the other
    // components on it.
    if (const auto main = engine::Camera::Main()) main->SetEnabled(false);
    // A player that is found replaces the target set as a field; without one that target stays.
    if (findPlayer && PlayerCar()) target = &PlayerCar()->Owner();
}

void CameraFollowPath::OnFrame() {
    if (!target || !routixSourceCamera) return;
    if (Input::WasReleased(Key::RightControl)) GameManager::Instance->SwitchPauseTime();
    // The keys change the wanted height by one unit per release, and the live offset then eases
    // towards it.
    if (Input::WasReleased(Key::Up)) ++offsetUp;
    if (Input::WasReleased(Key::Down)) --offsetUp;

    const auto ease = [this](float& offset, float wanted) {
        if (offset != wanted)
            offset = engine::SmoothDamp(offset, wanted, offsetVelocity, offsetChangeSpeed, Time::Delta());
    };
    ease(live.up, offsetUp);
    ease(live.back, offsetBack);
    ease(live.right, offsetRight);

    Routix::VertexPath& path = routixSourceCamera->Path();
    const float distance = path.GetClosestDistanceAlongPath(target->Position());
    const Vec3 right = engine::Cross(engine::Axis::Up, path.GetDirectionAtDistance(distance));
    // The distance is held at the start of the path: with the target at 3 and a back offset of 10,
    // the camera belongs at 0, not at -7.
    const Vec3 wanted =
        path.GetPointAtDistance(std::max(distance - live.back, 0.0f)) + engine::Axis::Up * live.up + right * live.right;
    Owner().SetPosition(engine::SmoothDamp(Owner().Position(), wanted, dampVector, FollowSmoothTime, Time::Delta()));
    // Turning comes after moving, so that the view is aimed from the new place.
    Owner().LookAt(target->Position());
}

void CameraFollow::Describe(engine::Type<CameraFollow>& type) {
    type.Field("target", &CameraFollow::target);
    type.Field("forward", &CameraFollow::forward);
    type.Field("up", &CameraFollow::up);
    type.Field("right", &CameraFollow::right);
    type.Field("moveSpeed", &CameraFollow::moveSpeed);
    type.Field("rotSpeed", &CameraFollow::rotSpeed);
    type.Method("SetTargetToPlayer", &CameraFollow::SetTargetToPlayer);
}

// The object is looked up once and kept, so a player that is replaced later needs another call.
void CameraFollow::SetTargetToPlayer() {
    target = engine::Scenes::FindTagged(GlobalString::Player);
}

void CameraFollow::OnFrame() {
    if (!target) return;
    // The offsets turn with the target: forward -6 and up 2 keep the camera six units behind and
    // two above it, whichever way it faces.
    const Vec3 wanted = target->Position() + target->DirectionToWorld({right, up, forward});
    // The share grows with the frame's length. At a speed of 1.5, a frame of 0.02 seconds covers 3
    // percent of the remaining way.
    Owner().SetPosition(Swing(Owner().Position(), wanted, Time::Delta() * moveSpeed));
    TurnTowards(Owner(), target->Position(), Time::Delta() * rotSpeed);
}

void CameraLookAt::Describe(engine::Type<CameraLookAt>& type) {
    type.Field("target", &CameraLookAt::target);
    type.Field("rotSpeed", &CameraLookAt::rotSpeed);
    type.Field("findPlayer", &CameraLookAt::findPlayer);
    type.Method("SetTargetToPlayer", &CameraLookAt::SetTargetToPlayer);
}

void CameraLookAt::SetTargetToPlayer() {
    target = engine::Scenes::FindTagged(GlobalString::Player);
}

// A target that is already set is kept, even when findPlayer is on.
void CameraLookAt::OnEnable() {
    if (findPlayer && !target) SetTargetToPlayer();
}

void CameraLookAt::OnFrame() {
    // Not scaled by time: at 0.1 a turn of 90 degrees loses 9 in the first frame and 8.1 in the
    // next. From 1 upwards the object faces its target at once.
    if (target) TurnTowards(Owner(), target->Position(), rotSpeed);
}

void CameraCulling::Describe(engine::Type<CameraCulling>& type) {
    type.Field("cullDistances", &CameraCulling::cullDistances);
    type.Field("sphericalCull", &CameraCulling::sphericalCull);
}

// The values are copied, so later changes to these fields need another call. The object must carry
// a Camera.
void CameraCulling::OverrideCameraCulling() {
    const auto camera = Get<engine::Camera>();
    camera->cullDistances = cullDistances;
    camera->sphericalCull = sphericalCull;
}

void ButtonCameraChange::Describe(engine::Type<ButtonCameraChange>& type) {
    type.Field("button", &ButtonCameraChange::button);
}

void ButtonCameraChange::OnCreate() {
    GameManager::LevelStarted.Add(this, &ButtonCameraChange::EnableButton);
    GameManager::LevelEnded.Add(this, &ButtonCameraChange::DisableButton);
}

void ButtonCameraChange::EnableButton() {
    button->SetInteractable(true);
}

void ButtonCameraChange::DisableButton() {
    button->SetInteractable(false);
    // Slot 0 holds the main camera. There may be no car at this moment, or one without a camera
    // manager.
    if (const auto car = PlayerCar(); car && car->GetCarCameraManager())
        car->GetCarCameraManager()->ChangeCameraToIndex(0);
}
