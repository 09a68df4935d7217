#pragma once

#include <memory>
#include <optional>

#include "engine/scene/component.h"

namespace engine {

namespace simulation {
struct Solid;
}

/// Gives its object mass and motion. It owns the colliders on and below the object, down to the next body.
///
/// In a physics step the object has the body's true pose; in the rest of the frame it has a pose between the last two
/// steps, so that it moves smoothly. Writing its transform teleports the body and keeps its velocities. A kinematic
/// body is moved only by its transform, and shoves what is in its way.
class Body final : public Component {
public:
    static void Describe(Type<Body>& type);

    Body();
    ~Body() override;

    float Mass() const { return mass; }
    void SetMass(float kilograms);
    /// The share of the velocity that is lost per second.
    float Drag() const { return drag; }
    void SetDrag(float rate);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float rate);
    bool UsesGravity() const { return useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return kinematic; }
    /// A change stops the body.
    void SetKinematic(bool newKinematic);

    /// In metres along the object's own axes. Unless it is set, it is the middle of the solid colliders.
    Vec3 CenterOfMass() const;
    void SetCenterOfMass(const Vec3& center);
    void ResetCenterOfMass();

    /// Of the center of mass. For a kinematic body, how fast it was moved in the last step.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    /// Radians per second about the world's axes.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);
    Vec3 VelocityAt(const Vec3& point) const;

    // A force acts for the next step, an impulse at once. All are in world space. They are dropped if they are not
    // finite or the body is kinematic.
    void AddForce(const Vec3& force);
    void AddForceAt(const Vec3& force, const Vec3& point);
    void AddImpulse(const Vec3& impulse);
    void AddImpulseAt(const Vec3& impulse, const Vec3& point);
    /// Pushes the center of mass away from a point, with a force that fades to nothing at the radius.
    void AddExplosionForce(float force, const Vec3& origin, float radius);

    /// Turns the body in a physics step. Unlike a write of the transform, the turn is drawn smoothly.
    void MoveRotation(const Quat& rotation);

    /// A body that has come to rest sleeps, and costs nothing until it is disturbed.
    bool IsSleeping() const;
    void WakeUp();

private:
    friend class Collider;
    friend class Joint;
    friend class PhysicsSystem;

    struct Pose {
        Vec3 position;
        Quat rotation;
    };

    void OnAttach() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged(Object& moved) override;

    /// The simulated body, with all writes of transforms and colliders taken in.
    simulation::Solid& Current() const;
    /// The same, woken for a push; null if the push is to be dropped.
    simulation::Solid* Pushed(const Vec3& amount, const Vec3& point = {});
    void ApplySettings();
    void ReassignColliders();
    /// Takes over the object's whole pose, with nothing left to interpolate.
    void AdoptPose();
    /// Takes over whatever somebody else wrote to the object's pose.
    void ReadPose();
    void FinishStep();
    void Show(float fraction);
    void Show(const Pose& pose);

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool kinematic = false;
    std::optional<Vec3> centerOfMass;

    std::unique_ptr<simulation::Solid> solid;
    /// The poses after the last two steps, and the one that was last written to the object.
    Pose previous;
    Pose latest;
    Pose shown;
    bool isSimulated = false;
    bool isStale = false;
    bool isDisplaced = false;
};

}  // namespace engine
