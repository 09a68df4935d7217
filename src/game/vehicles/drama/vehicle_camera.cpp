/*
 * Drives the crash camera's time ramp and the zones that switch cameras. TriggerCrashCamera calls
 * SetCrashCamera on the shared VehicleCamera, which may move itself and then starts
 * CrashCameraRoutine to lower, hold and raise the time scale. The routine writes the engine's
 * scale directly, so it skips its writes during a pause and ends on the scale the game manager
 * asks for. TriggerCameraStandalone is separate and changes only which camera is shown or how it
 * is offset.
 */
#include "game/vehicles/drama/vehicle_camera.h"

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/level/level_manager.h"
#include "game/vehicles/camera/car_camera_manager.h"
#include "game/vehicles/camera/level_camera_manager.h"
#include "game/vehicles/camera/vehicle_camera_follow.h"
#include "game/vehicles/car/vehicle.h"

namespace QNVehiclePhysics {
namespace {

using engine::Time;

/// The game seconds in which the ramp falls by 1.
constexpr float FadeTime = 0.5f;
// Must stay above 0: at a scale of 0 game time would stand still, the ramp would stop moving, and
// SetScaleUnlessPaused would take it for a pause.
constexpr float SlowestScale = 0.2f;

void SetScaleUnlessPaused(float scale) {
    if (Time::Scale() > 0) Time::SetScale(scale);
}

}  // namespace

void VehicleCamera::Describe(engine::Type<VehicleCamera>& type) {
    type.Field("changeCamPos", &VehicleCamera::changeCamPos);
}

void VehicleCamera::OnCreate() {
    if (!Instance) Instance = this;
    normalTimeScale = GameManager::Instance ? GameManager::Instance->TimeScaleInit() : Time::Scale();
}

void VehicleCamera::OnDestroy() {
    // A ramp that is still counted may have left the scale low, so it is put back here.
    if (runningRamps > 0) SetScaleUnlessPaused(RestingScale());
}

float VehicleCamera::RestingScale() const {
    // Asked for afresh at the end of a ramp, because the game manager's scale may have changed
    // since it began.
    return GameManager::Instance ? GameManager::Instance->TimeScale() : normalTimeScale;
}

void VehicleCamera::SetCrashCamera(float time, engine::Ref<engine::Object> pose,
                                   engine::Ref<TriggerCrashCamera> trigger) {
    if (changeCamPos) {
        // When the camera has to move, a missing pose cancels the ramp as well. Without
        // changeCamPos the pose is ignored.
        if (!pose) return;
        Owner().SetPosition(pose->Position());
    }
    if (trigger) trigger->BeginRamp();
    CrashCameraRoutine(time, trigger);
}

engine::Task<> VehicleCamera::CrashCameraRoutine(float time, engine::Ref<TriggerCrashCamera> trigger) {
    ++runningRamps;
    float ramp = normalTimeScale;
    // The ramp falls on to 0 while the written scale stops at 0.2, which adds time at the slowest
    // scale. From 1, the fall takes 0.5 game seconds, or roughly 1.3 real ones, as game time
    // itself slows.
    while (ramp > 0) {
        ramp -= Time::Delta() / FadeTime;
        SetScaleUnlessPaused(std::max(SlowestScale, ramp));
        co_await engine::NextFrame();
    }
    co_await engine::RealSeconds(time);
    // Climbs by 1 for each game second, half as fast as the fall. The scale stays at 0.2 until the
    // ramp has passed that value.
    while (ramp < normalTimeScale) {
        ramp += Time::Delta();
        SetScaleUnlessPaused(engine::Clamp(ramp, SlowestScale, normalTimeScale));
        co_await engine::NextFrame();
    }
    SetScaleUnlessPaused(RestingScale());
    // Tested again, since the trigger may have gone during the waits.
    if (trigger) trigger->EndRamp();
    --runningRamps;
}

void TriggerCrashCamera::Describe(engine::Type<TriggerCrashCamera>& type) {
    type.Field("duration", &TriggerCrashCamera::duration);
    type.Field("cameraPosition", &TriggerCrashCamera::cameraPosition);
}

void TriggerCrashCamera::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().HasTag(GlobalString::Player) || !GameManager::Instance->SlowMotionOn()) return;
    if (VehicleCamera::Instance) VehicleCamera::Instance->SetCrashCamera(duration, cameraPosition, this);
}

}  // namespace QNVehiclePhysics

void TriggerCameraStandalone::Describe(engine::Type<TriggerCameraStandalone>& type) {
    type.Field("activeOnLoop", &TriggerCameraStandalone::activeOnLoop);
    type.Field("deactiveOnLoop", &TriggerCameraStandalone::deactiveOnLoop);
    type.Field("enableMainCamera", &TriggerCameraStandalone::enableMainCamera);
    type.Field("resetOffsetMainCamera", &TriggerCameraStandalone::resetOffsetMainCamera);
    type.Field("changeOffset", &TriggerCameraStandalone::changeOffset);
    type.Field("backCamera", &TriggerCameraStandalone::backCamera);
    type.Field("upCamera", &TriggerCameraStandalone::upCamera);
    type.Field("rightCamera", &TriggerCameraStandalone::rightCamera);
    type.Field("changeCameraTo", &TriggerCameraStandalone::changeCameraTo);
    type.Field("indexCameraToActive", &TriggerCameraStandalone::indexCameraToActive);
    type.Field("changeLevelCameraTo", &TriggerCameraStandalone::changeLevelCameraTo);
    type.Field("indexCameraToActive2", &TriggerCameraStandalone::indexCameraToActive2);
    type.Field("changeCameraToSpecific", &TriggerCameraStandalone::changeCameraToSpecific);
    type.Field("customCamera", &TriggerCameraStandalone::customCamera);
}

void TriggerCameraStandalone::CreateCameraAsChild() {
    const auto child = engine::Object::Create("Camera", &Owner());
    // Switched off before the listener and the camera are added, so neither takes over from the
    // one in use.
    child->SetActive(false);
    child->Add<engine::AudioListener>();
    customCamera = child->Add<engine::Camera>();
}

void TriggerCameraStandalone::OnCreate() {
    // Keeps the specific camera dark until a player's entry selects it.
    if (customCamera) customCamera->Owner().SetActive(false);
}

void TriggerCameraStandalone::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().HasTag(GlobalString::Player) || !IsAvailableNow()) return;

    // The options aren't exclusive and run in this order. The reset comes before the offset, so
    // with both set the new offset remains; the specific camera comes last and has the final word
    // over the level's cameras.
    if (enableMainCamera) LevelCameraManager::Instance->EnablePlayerCamera();
    if (resetOffsetMainCamera) VehicleCameraFollow::Instance->Reset();
    if (changeOffset) VehicleCameraFollow::Instance->SetOffset(backCamera, upCamera, rightCamera);
    if (changeCameraTo) {
        Managers::LevelManager::Instance->GetPlayer()->GetCarCameraManager()->ChangeCameraToIndex(indexCameraToActive);
    }
    if (changeLevelCameraTo) LevelCameraManager::Instance->ChangeCameraToIndex(indexCameraToActive2);
    if (changeCameraToSpecific && customCamera) LevelCameraManager::Instance->ChangeCameraTo(customCamera);
}
