#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/vehicles/camera/vehicle_camera_follow.h"

namespace engine {
class Button;
}

/// Follows a target along a path of its own, and takes the main camera's place a second after it is enabled.
class CameraFollowPath : public engine::Component {
public:
    static void Describe(engine::Type<CameraFollowPath>& type);

private:
    void OnEnable() override { TakeOver(); }
    void OnFrame() override;
    engine::Task<> TakeOver();

    engine::Ref<engine::Object> target;
    engine::Ref<Routix::RoutixSource> routixSourceCamera;
    bool findPlayer = false;
    float offsetBack = 0;
    float offsetUp = 0;
    float offsetRight = 0;
    float offsetChangeSpeed = 0.5f;

    CameraOffsets live;
    float offsetVelocity = 0;
    engine::Vec3 dampVector;
};

/// Trails a target at offsets along the target's own axes.
class CameraFollow : public engine::Component {
public:
    static void Describe(engine::Type<CameraFollow>& type);

    void SetTargetToPlayer();

private:
    void OnFrame() override;

    engine::Ref<engine::Object> target;
    float forward = 0;
    float up = 0;
    float right = 0;
    float moveSpeed = 1.5f;
    float rotSpeed = 1.5f;
};

/// Stays where it is and turns after a target.
class CameraLookAt : public engine::Component {
public:
    static void Describe(engine::Type<CameraLookAt>& type);

    void SetTargetToPlayer();

private:
    void OnEnable() override;
    void OnFrame() override;

    engine::Ref<engine::Object> target;
    /// The share of the remaining turn that it makes in a frame.
    float rotSpeed = 1.5f;
    bool findPlayer = false;
};

/// Gives the camera on its object a range for each layer.
class CameraCulling : public engine::Component {
public:
    static void Describe(engine::Type<CameraCulling>& type);

    void OverrideCameraCulling();

private:
    void OnFirstFrame() override { OverrideCameraCulling(); }

    std::vector<float> cullDistances;
    bool sphericalCull = false;
};

/// Keeps the button that changes the camera usable only during a run.
class ButtonCameraChange : public engine::Component {
public:
    static void Describe(engine::Type<ButtonCameraChange>& type);

    void EnableButton();
    /// Also returns to the main camera.
    void DisableButton();

private:
    void OnCreate() override;

    engine::Ref<engine::Button> button;
};
