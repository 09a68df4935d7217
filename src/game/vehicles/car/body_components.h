#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace QNVehiclePhysics {

class Vehicle;

/// Records where a car's visible wheels rest, and the child of each that spins.
class VehicleVisual : public engine::Component {
public:
    static void Describe(engine::Type<VehicleVisual>& type);

    engine::Ref<Vehicle> vehicle;
    std::vector<engine::Ref<engine::Object>> frontWheels;
    std::vector<engine::Ref<engine::Object>> rearWheels;
    std::vector<engine::Vec3> frontWheelsPositions;
    std::vector<engine::Vec3> rearWheelsPositions;
    std::vector<engine::Ref<engine::Object>> frontWheelsRotate;
    std::vector<engine::Ref<engine::Object>> rearWheelsRotate;

private:
    void OnCreate() override;
};

/// Leans a car's visible body by the sideways part of the car's `localVelocity`.
class VelocityRotation : public engine::Component {
public:
    static void Describe(engine::Type<VelocityRotation>& type);

private:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

    engine::Ref<Vehicle> car;
    float minVelocity = 4;
};

}  // namespace QNVehiclePhysics

/// Sets the center of mass of the body on its object. That holds until the body is reset.
class RigidbodyCOM : public engine::Component {
public:
    static void Describe(engine::Type<RigidbodyCOM>& type);

private:
    void OnCreate() override;

    engine::Vec3 point;
};
