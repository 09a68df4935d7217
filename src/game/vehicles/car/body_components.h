#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace QNVehiclePhysics {

class Vehicle;

/// Records where a car's visible wheels rest, and the child of each that spins.
class VehicleVisual : public engine::Component {
public:
    static void Describe(engine::Type<VehicleVisual>& type);

    const std::vector<engine::Vec3>& FrontWheelsPositions() const { return frontWheelsPositions; }
    const std::vector<engine::Vec3>& RearWheelsPositions() const { return rearWheelsPositions; }
    const std::vector<engine::Ref<engine::Object>>& FrontWheelsRotate() const { return frontWheelsRotate; }

private:
    void OnCreate() override;

    engine::Ref<Vehicle> vehicle;
    std::vector<engine::Ref<engine::Object>> frontWheels;
    std::vector<engine::Ref<engine::Object>> rearWheels;
    std::vector<engine::Vec3> frontWheelsPositions;
    std::vector<engine::Vec3> rearWheelsPositions;
    std::vector<engine::Ref<engine::Object>> frontWheelsRotate;
    std::vector<engine::Ref<engine::Object>> rearWheelsRotate;
};

/// Keeps a car's visible body upright on the car. It would lean it by the car's sideways speed, which the car does not
/// keep, so it holds the body level.
class VelocityRotation : public engine::Component {
public:
    static void Describe(engine::Type<VelocityRotation>& type);

private:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

    engine::Ref<Vehicle> car;
    /// Read by content only: the lean that would start above this speed never comes.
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
