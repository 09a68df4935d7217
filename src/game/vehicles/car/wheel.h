#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/layers.h"

class VehicleSetup;

namespace engine {
class Body;
class Collider;
}  // namespace engine

namespace QNVehiclePhysics {

/// A spring, a damper and a tyre below a pivot. It works out forces; its car applies them.
class Wheel {
public:
    static void Describe(engine::Type<Wheel>& type);

    /// Steers the pivot, probes the ground and gives the force of the suspension.
    engine::Vec3 UpdateMe();
    /// The force of the tyre.
    engine::Vec3 UpdateForces();
    /// Poses the visible wheel, and spins it on by some seconds.
    void UpdateVisual(float seconds) const;

    void SaveInitPos();
    /// Also brings the body to rest.
    void SetToInitPos();
    /// Chooses between one ray and a sphere of the wheel's size as the probe.
    void SetUseJobs(bool value) { useJobs = value; }

    /// False for a wheel that has come off.
    bool enabled = true;
    bool isOnGround = false;
    /// What the probe last hit; empty while the wheel is off the ground.
    engine::Ref<engine::Collider> ground;
    /// The pivot: steering turns it, and the probe hangs from it.
    engine::Ref<engine::Object> dummy;
    /// The visible wheel, whose parent has the same pose as the pivot's, and the part of it that spins.
    engine::Ref<engine::Object> visual;
    engine::Ref<engine::Object> rotation;
    float radius = 0.36f;
    /// Its shares of the car's steering, torque and braking.
    float steer = 0;
    float throttle = 0;
    float braking = 0;

    // The car writes these.
    engine::Ref<engine::Body> rBody;
    std::shared_ptr<VehicleSetup> setup;
    engine::LayerMask layerMask;
    float springLength = 0.5f;
    float springStiffness = 10000;
    float stabilityHeight = 0.5f;
    float steering = 0;
    float motorTorque = 0;
    float longitudinalGrip = 1;
    float lateralGrip = 1;

    /// Where its forces act.
    engine::Vec3 tireContactPoint;
    float springCompression = 0;
    /// Radians per second.
    float angularVelocity = 0;

private:
    engine::Vec3 initPos;
    engine::Quat initRot;
    engine::Vec3 groundPoint;
    /// How level the ground is, from 0 to 1.
    float normalGrip = 0;
    bool useJobs = false;
};

}  // namespace QNVehiclePhysics
