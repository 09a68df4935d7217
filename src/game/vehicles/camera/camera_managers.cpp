/*
 * Two managers switch between cameras. The level's manager remembers one current camera and shows
 * or hides it by switching its whole object, while the car's manager steps through numbered slots
 * and remembers an index. They meet in slow motion, where the car's manager hides the level's
 * current camera and later brings it back. Returning to the main camera also makes
 * VehicleCameraFollow jump into place, and that happens by itself before a level unloads.
 */
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/runtime/log.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/level/level_manager.h"
#include "game/vehicles/camera/car_camera_manager.h"
#include "game/vehicles/camera/level_camera_manager.h"
#include "game/vehicles/camera/vehicle_camera_follow.h"

using engine::Camera;
using engine::Ref;

namespace {

constexpr int DigitCount = 10;

// An empty reference is skipped, so callers may pass cameras that a level does not have.
void SetObjectActive(Ref<Camera> camera, bool active) {
    if (camera) camera->Owner().SetActive(active);
}

// Overwrites the first slot instead of inserting, so the other cameras keep their indices. An
// empty list gets a slot first, because front() needs an element.
void PutFirst(std::vector<Ref<Camera>>& list, Ref<Camera> camera) {
    if (list.empty()) list.emplace_back();
    list.front() = camera;
}

// Gives null both for an index out of range and for an empty slot, so callers need only one check.
Ref<Camera> SlotOf(const std::vector<Ref<Camera>>& list, int index) {
    return index >= 0 && index < std::ssize(list) ? list[index] : nullptr;
}

}  // namespace

void LevelCameraManager::Describe(engine::Type<LevelCameraManager>& type) {
    type.Field("cameraList", &LevelCameraManager::cameraList);
    type.Method("ChangeCameraToIndex", &LevelCameraManager::ChangeCameraToIndex);
    type.Method("EnablePlayerCamera", &LevelCameraManager::EnablePlayerCamera);
}

void LevelCameraManager::OnCreate() {
    Instance = this;
    mainCamera = Camera::Main();
    GameManager::BeforeLevelUnload.Add(this, &LevelCameraManager::EnablePlayerCamera);
}

// The main camera is appended and also written to the front: a list of {empty, A} becomes {main,
// A, main}, and an empty list becomes {main}.
void LevelCameraManager::OnFirstFrame() {
    currentCamera = mainCamera = Camera::Main();
    cameraList.push_back(mainCamera);
    PutFirst(cameraList, mainCamera);
    FindMetaCamera();
}

// Without a level manager the reference stays empty, and the next call tries again. Once found,
// the camera is kept.
void LevelCameraManager::FindMetaCamera() {
    if (!metaCamera && Managers::LevelManager::Instance) metaCamera = Managers::LevelManager::Instance->GetMetaCamera();
}

// The meta camera is hidden separately, since it need not be the current one.
void LevelCameraManager::EnablePlayerCamera() {
    SetObjectActive(currentCamera, false);
    SetObjectActive(metaCamera, false);
    currentCamera = mainCamera;
    EnableCurrentCamera();
}

void LevelCameraManager::EnableCurrentCamera() {
    // The jump comes before the camera is shown, so that its first picture is not taken from the
    // place where it was left.
    if (currentCamera == mainCamera && VehicleCameraFollow::Instance) VehicleCameraFollow::Instance->ForceUpdatePos();
    SetObjectActive(currentCamera, true);
}

// Does not hide the camera on show; DisableCurrCamera does that, and also looks for the meta
// camera.
void LevelCameraManager::EnableMetaCamera() {
    if (!metaCamera) return engine::Log::Error("No meta camera");
    currentCamera = metaCamera;
    EnableCurrentCamera();
}

void LevelCameraManager::DisableCurrCamera() {
    FindMetaCamera();
    SetObjectActive(currentCamera, false);
    SetObjectActive(mainCamera, false);
}

void LevelCameraManager::ChangeCameraToIndex(int index) {
    const Ref<Camera> chosen = SlotOf(cameraList, index);
    if (!chosen) return engine::Log::Error("The level has no camera {}.", index);
    SetObjectActive(currentCamera, false);
    currentCamera = chosen;
    EnableCurrentCamera();
}

// An empty reference hides the old camera and shows none in its place.
void LevelCameraManager::ChangeCameraTo(Ref<Camera> camera) {
    if (GameManager::Instance->ChangingCameraIsBlocked()) return;
    DisableCurrentCamera();
    currentCamera = camera;
    EnableCurrentCamera();
}

void LevelCameraManager::DisableCurrentCamera() {
    if (!GameManager::Instance->ChangingCameraIsBlocked()) SetObjectActive(currentCamera, false);
}

void CarCameraManager::Describe(engine::Type<CarCameraManager>& type) {
    type.Field("slowMotionCamera", &CarCameraManager::slowMotionCamera);
    type.Field("cameraList", &CarCameraManager::cameraList);
    type.Method("NextCamera", &CarCameraManager::NextCamera);
}

void CarCameraManager::FindMainCamera() {
    mainCamera = Camera::Main();
    PutFirst(cameraList, mainCamera);
}

void CarCameraManager::ChangeCameraToIndex(int index) {
    Owner().SetActive(true);
    if (!mainCamera) FindMainCamera();
    // With four slots, index 3 becomes 0, so NextCamera goes 0, 1, 2, 0. A negative index passes
    // this line and ends in the error below, with the view unchanged.
    if (index >= std::ssize(cameraList) - 1) index = 0;
    const Ref<Camera> chosen = SlotOf(cameraList, index);
    if (!chosen) return engine::Log::Error("No camera in this index  {}", index);

    // The main camera's object stays active, so that it goes on following the car.
    const auto show = [this](Ref<Camera> camera, bool shown) {
        if (camera) camera->SetEnabled(shown);
        if (camera != mainCamera) SetObjectActive(camera, shown);
    };
    // Hiding comes first, so that choosing the current slot again leaves its camera on.
    show(SlotOf(cameraList, currentIndex), false);
    currentIndex = index;
    show(chosen, true);
}

void CarCameraManager::SetActiveSlowMotionCamera(bool state) {
    // Leaves before the level's camera is touched, or the picture would be lost with nothing to
    // replace it.
    if (!slowMotionCamera) return;
    SetObjectActive(slowMotionCamera, state);
    slowMotionCamera->SetEnabled(state);
    const Ref<LevelCameraManager> level = LevelCameraManager::Instance;
    if (!level) return;
    if (state) {
        level->DisableCurrentCamera();
    } else {
        level->EnableCurrentCamera();
    }
}

void CarCameraManager::UpdateInput() {
    // Key 0 stands for slot 0. Slots from the eleventh on have no key.
    for (int index = 0; index < std::ssize(cameraList) && index < DigitCount; ++index) {
        if (engine::Input::WasReleased(engine::DigitKey(index))) ChangeCameraToIndex(index);
    }
}
