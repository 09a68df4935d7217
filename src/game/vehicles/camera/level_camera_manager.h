#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Camera;
}

/// Decides which of a level's cameras is shown, by switching their objects.
class LevelCameraManager : public engine::Component {
public:
    static void Describe(engine::Type<LevelCameraManager>& type);

    static inline engine::Ref<LevelCameraManager> Instance;

    /// Returns to the main camera, placed behind the car.
    void EnablePlayerCamera();
    void EnableCurrentCamera();
    /// Shows the view of the finish.
    void EnableMetaCamera();
    /// Hides the current camera and the main one.
    void DisableCurrCamera();
    void ChangeCameraToIndex(int index);

    // These two do nothing while the game blocks changes of camera.
    void ChangeCameraTo(engine::Ref<engine::Camera> camera);
    void DisableCurrentCamera();

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void FindMetaCamera();

    /// The first slot is for the main camera.
    std::vector<engine::Ref<engine::Camera>> cameraList;
    engine::Ref<engine::Camera> currentCamera;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> metaCamera;
};
