#pragma once

#include <memory>

#include "engine/physics/casts.h"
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

    /// Hangs it on its car's body, with the car's setup, ground layers and suspension.
    void FitTo(engine::Ref<engine::Body> body, std::shared_ptr<VehicleSetup> carSetup, engine::LayerMask groundLayers,
               float suspensionLength, float suspensionSpring);
    /// The car's controls for the next forces: the steering angle, the torque, the height of the tyre's forces, and the
    /// grip both along and across.
    void SetControls(float steeringAngle, float torque, float stability, float grip);
    /// A wheel that has come off neither probes nor pushes.
    void Detach() { enabled = false; }
    void Attach() { enabled = true; }

    bool IsEnabled() const { return enabled; }
    bool IsOnGround() const { return isOnGround; }
    /// What the probe last hit; empty while the wheel is off the ground.
    const engine::Ref<engine::Collider>& Ground() const { return ground; }
    /// Where its forces act.
    engine::Vec3 TireContactPoint() const { return tireContactPoint; }

private:
    /// False for a wheel that has come off.
    bool enabled = true;
    bool isOnGround = false;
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

    // The car sets these.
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

    engine::Vec3 tireContactPoint;
    /// Spares the probe most of its search of the ground from one step to the next.
    engine::CastMemory probeMemory;
    float springCompression = 0;
    /// Radians per second.
    float angularVelocity = 0;

    engine::Vec3 initPos;
    engine::Quat initRot;
    engine::Vec3 groundPoint;
    /// How level the ground is, from 0 to 1.
    float normalGrip = 0;
    bool useJobs = false;
};

}  // namespace QNVehiclePhysics
