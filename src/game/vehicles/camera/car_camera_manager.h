#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Camera;
}

/// Chooses between the main camera and those that ride on a car.
class CarCameraManager : public engine::Component {
public:
    static void Describe(engine::Type<CarCameraManager>& type);

    /// The last slot, like any beyond it, stands for the first.
    void ChangeCameraToIndex(int index);
    void NextCamera() { ChangeCameraToIndex(currentIndex + 1); }
    void SetActiveSlowMotionCamera(bool state);
    /// Lets the number keys choose a slot. The game does not call this; a host may, once a frame.
    void UpdateInput();

    const engine::Ref<engine::Camera>& SlowMotionCamera() const { return slowMotionCamera; }
    const std::vector<engine::Ref<engine::Camera>>& CameraList() const { return cameraList; }
    int CurrentIndex() const { return currentIndex; }

private:
    void OnFirstFrame() override { FindMainCamera(); }
    void FindMainCamera();

    engine::Ref<engine::Camera> slowMotionCamera;
    /// The first slot is for the main camera.
    std::vector<engine::Ref<engine::Camera>> cameraList;
    int currentIndex = 0;

    engine::Ref<engine::Camera> mainCamera;
};
