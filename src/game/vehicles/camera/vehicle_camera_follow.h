#pragma once

#include "engine/scene/component.h"

namespace engine {
class Camera;
}

namespace QNVehiclePhysics {
class Vehicle;
class VehicleSplineFollow;
}  // namespace QNVehiclePhysics

namespace Routix {
class RoutixSource;
}

/// How far a camera stands behind its target along a path, above the path and to the right of it.
struct CameraOffsets {
    float back = 0;
    float up = 0;
    float right = 0;
};

/// The main camera of a run. It rides its own path behind the player's car, and looks at the road ahead.
class VehicleCameraFollow : public engine::Component {
public:
    static void Describe(engine::Type<VehicleCameraFollow>& type);

    static inline engine::Ref<VehicleCameraFollow> Instance;

    /// The camera moves to the new offsets over the next frames.
    void SetOffset(float back, float up, float right);
    /// Back to the offsets that it started with.
    void Reset() { SetOffset(init.back, init.up, init.right); }
    void SaveCameraStage() { saved = live; }
    void SetSavedStage();

    /// Jumps behind the car.
    void ForceUpdatePos();
    /// The same for a car that was teleported, perhaps backwards.
    void ResetCameraPath();
    /// Jumps behind the car as soon as that has found its place on the path.
    engine::Task<> ForceLookAtPlayer();
    void SaveInitPos();
    void LoadInitPos();
    /// Eases the field of view to the other end of its range.
    engine::Routine ChangePov();
    /// Pulls back whenever the car is out of view, for as long as it runs and whatever the settings say.
    engine::Routine CheckingVisible();

    void OnPlayerLoaded(engine::Ref<QNVehiclePhysics::Vehicle> vehicle);
    void SetPlayer(engine::Ref<QNVehiclePhysics::VehicleSplineFollow> follower) { playerSpline = follower; }
    void SetCameraPath(engine::Ref<Routix::RoutixSource> path) { cameraPath = path; }
    void SetPlayerPath(engine::Ref<Routix::RoutixSource> path) { playerPath = path; }

    engine::Vec3 GetLookPointOnPatch() const { return pointOnPatch; }
    /// Whether the object's origin is in view.
    bool IsVisible(const engine::Object& object) const;
    /// How far the player's lane moves the camera to the right, in the units of the right offset: about 2 m.
    float CameraShift() const;
    engine::Vec3 LookAtShift() const;

    float BackCamera() const { return backCamera; }
    float UpCamera() const { return upCamera; }
    float RightCamera() const { return rightCamera; }

private:
    void OnCreate() override;
    void OnEnable() override { Instance = this; }
    void OnFirstFrame() override;
    void OnLateFrame() override;

    bool IsWired() const;
    QNVehiclePhysics::Vehicle& Player() const;
    void EaseSettings();
    void PullBackUntilVisible();
    void Follow();
    void Look();
    /// Searches the camera's path for the car, and gives the distance at which the camera belongs.
    float FindPlaceOnPath(int stepBack);
    /// The point above the camera's path at that distance.
    engine::Vec3 PointOnPath(float distance) const;
    engine::Vec3 RightOfPath() const;
    void JumpTo(const engine::Vec3& place);
    engine::Vec3 LookTarget(float further = 0) const;

    engine::Ref<QNVehiclePhysics::VehicleSplineFollow> playerSpline;
    engine::Ref<Routix::RoutixSource> playerPath;
    engine::Ref<Routix::RoutixSource> cameraPath;
    engine::Ref<engine::Camera> cam;
    /// The offsets that it is asked to use.
    float backCamera = 0;
    float upCamera = 0;
    float rightCamera = 0;
    float offsetForwardLookAt = 0;
    /// Whether it looks straight at the road ahead, or at a point between the car and that.
    bool lookATCenter = true;
    float lookAtSpeed = 0.5f;
    float lookPointPercent = 0;
    float lookPointPercentSpeed = 0.2f;
    float smoothTime = 0.8f;
    float backSpeed = 10;
    float minPOV = 60;
    float maxPOV = 80;
    float timeToChangePov = 5;

    CameraOffsets init;
    CameraOffsets live;
    CameraOffsets saved;
    float liveLookPointPercent = 0;
    /// How much further back it has gone to keep the car in view.
    float pullBack = 0;
    engine::Vec3 dampVector;
    engine::Vec3 pointOnPatch;
    engine::Vec3 initPos;
    engine::Quat initRot;
};
