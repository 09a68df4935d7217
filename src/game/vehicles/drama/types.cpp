/*
 * Registers the components of this folder, with their nested item types and one enum, under fixed
 * text names. The names are written out by hand, so renaming a C++ class leaves its registered
 * name as it was.
 */
#include "game/vehicles/drama/types.h"

#include "game/vehicles/drama/slow_motion_system.h"
#include "game/vehicles/drama/vehicle_add_ons.h"
#include "game/vehicles/drama/vehicle_camera.h"
#include "game/vehicles/drama/vehicle_particles.h"

void RegisterDramaTypes() {
    using namespace QNVehiclePhysics;
    using ParticleType = VehicleParticles::ParticleType;

    engine::TypeModule types("Assembly-Gamecode");
    // Ties each text name to its enumerator, so the C++ spelling and the registered one can
    // differ. The values start at 1, and 0 has no name.
    types.AddEnum<ParticleType>("QNVehiclePhysics.VehicleParticles.ParticleType",
                                {{"DESTROY", ParticleType::Destroy}, {"HP_CHANGE", ParticleType::HpChange}});
    types.Add<VehicleParticles::Item>("QNVehiclePhysics.VehicleParticles.Item");
    types.Add<VehicleParticles>("QNVehiclePhysics.VehicleParticles");
    types.Add<VehicleCollisionParticles::ParticleItem>("QNVehiclePhysics.VehicleCollisionParticles.ParticleItem");
    types.Add<VehicleCollisionParticles>("QNVehiclePhysics.VehicleCollisionParticles");
    types.Add<VehicleTrackGround::Item>("QNVehiclePhysics.VehicleTrackGround.Item");
    types.Add<VehicleTrackGround>("QNVehiclePhysics.VehicleTrackGround");

    types.Add<PoliceSirens>("PoliceSirens");
    types.Add<Plow>("Plow");
    types.Add<TriggerDriveVehicle>("TriggerDriveVehicle");
    types.Add<TriggerVehControll>("TriggerVehControll");

    types.Add<SlowMotionSystem>("SlowMotionSystem");
    // Declares no Describe in its class: its system arrives through Init and its list fills as
    // colliders enter.
    types.Add<SlowMotionTrigger>("SlowMotionTrigger");
    types.Add<VehicleCamera>("QNVehiclePhysics.VehicleCamera");
    types.Add<TriggerCrashCamera>("QNVehiclePhysics.TriggerCrashCamera");
    types.Add<TriggerCameraStandalone>("TriggerCameraStandalone");
}
