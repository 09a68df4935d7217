/*
 * Puts the camera components into one type module, each under a name given as a string. That
 * string is separate from the C++ name, so renaming a class does not change the name it is
 * registered under.
 */
#include "game/vehicles/camera/types.h"

#include "game/vehicles/camera/car_camera_manager.h"
#include "game/vehicles/camera/level_camera_manager.h"
#include "game/vehicles/camera/simple_cameras.h"
#include "game/vehicles/camera/vehicle_camera_follow.h"

void RegisterCameraTypes() {
    engine::TypeModule types("Assembly-Gamecode");
    types.Add<VehicleCameraFollow>("VehicleCameraFollow");
    types.Add<LevelCameraManager>("LevelCameraManager");
    types.Add<CarCameraManager>("CarCameraManager");
    types.Add<CameraFollowPath>("CameraFollowPath");
    types.Add<CameraFollow>("CameraFollow");
    types.Add<CameraLookAt>("CameraLookAt");
    types.Add<CameraCulling>("CameraCulling");
    types.Add<ButtonCameraChange>("ButtonCameraChange");
}
