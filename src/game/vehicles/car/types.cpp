/*
 * Registers the car's component types, the wheel and the setup with the engine, each under a text
 * name within one module.
 */
#include "game/vehicles/car/types.h"

#include "game/vehicles/car/body_components.h"
#include "game/vehicles/car/input_manager.h"
#include "game/vehicles/car/swipe_input.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_fuel_module.h"
#include "game/vehicles/car/vehicle_setup.h"
#include "game/vehicles/car/vehicle_spline_follow.h"

void RegisterCarTypes() {
    using namespace QNVehiclePhysics;

    engine::TypeModule types("Assembly-Gamecode");
    types.Add<VehicleSetup>("VehicleSetup");
    // The text name need not follow the C++ scope: Wheel is a class of the namespace, which
    // Vehicle only aliases, yet it is registered as nested in Vehicle.
    types.Add<Wheel>("QNVehiclePhysics.Vehicle.Wheel");
    types.Add<Vehicle>("QNVehiclePhysics.Vehicle");
    types.Add<VehicleSplineFollow>("QNVehiclePhysics.VehicleSplineFollow");
    types.Add<VehicleVisual>("QNVehiclePhysics.VehicleVisual");
    types.Add<VelocityRotation>("QNVehiclePhysics.VelocityRotation");
    types.Add<RigidbodyCOM>("RigidbodyCOM");
    types.Add<VehicleFuelModule>("VehicleFuelModule");
    types.Add<InputManager>("InputManager");
    types.Add<SimpleSwipeInput>("SimpleSwipeInput");
    types.Add<TapDetector>("TapDetector");
}
