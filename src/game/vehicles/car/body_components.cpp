/*
 * Notes at creation where a car's visible wheels rest and which child of each turns, holds the
 * owner level on each physics step, and gives a body its center of mass.
 */
#include "game/vehicles/car/body_components.h"

#include "engine/physics/body.h"
#include "game/vehicles/car/vehicle.h"

namespace QNVehiclePhysics {

void VehicleVisual::Describe(engine::Type<VehicleVisual>& type) {
    type.Field("frontWheels", &VehicleVisual::frontWheels);
    type.Field("rearWheels", &VehicleVisual::rearWheels);
}

void VehicleVisual::OnCreate() {
    vehicle = Get<Vehicle>();
    // Both outputs grow in step with the wheel list, so index 1 means the same wheel in all three.
    const auto record = [](const auto& wheels, auto& positions, auto& spinners) {
        for (const engine::Ref<engine::Object>& wheel : wheels) {
            positions.push_back(wheel->LocalPosition());
            spinners.push_back(wheel->Child(0));
        }
    };
    record(frontWheels, frontWheelsPositions, frontWheelsRotate);
    record(rearWheels, rearWheelsPositions, rearWheelsRotate);
}

void VelocityRotation::Describe(engine::Type<VelocityRotation>& type) {
    type.Field("car", &VelocityRotation::car);
    type.Field("minVelocity", &VelocityRotation::minVelocity);
}

void VelocityRotation::OnFirstFrame() {
    // A car assigned beforehand wins; otherwise the search goes up through the parents.
    if (!car) car = Owner().GetInParents<Vehicle>();
}

void VelocityRotation::OnPhysicsStep() {
    // Without a car the rotation is left as it is.
    if (car) Owner().SetLocalRotation(engine::Quat());
}

}  // namespace QNVehiclePhysics

void RigidbodyCOM::Describe(engine::Type<RigidbodyCOM>& type) {
    type.Field("point", &RigidbodyCOM::point);
}

void RigidbodyCOM::OnCreate() {
    Get<engine::Body>()->SetCenterOfMass(point);
}
