#pragma once

#include <memory>

#include "engine/scene/component.h"

namespace engine {

class Body;

namespace simulation {
struct Link;
}

/// Ties the body on its object to another body, or to the world. The two do not collide. Angles count from the pose in
/// which they were first joined.
class Joint : public Component {
public:
    static void Describe(Type<Joint>& type);

    Joint();
    ~Joint() override;

private:
    friend class PhysicsSystem;

    /// Gives the link its constraint.
    virtual void Constrain(simulation::Link& link) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    /// Does nothing until both bodies are simulated.
    void Connect();

    Ref<Body> connected;
    /// Both in the object's own space.
    Vec3 anchor;
    Vec3 axis{1, 0, 0};

    std::unique_ptr<simulation::Link> link;
    bool hasRestPose = false;
};

/// A shoulder or a hip: the axis may swing within a cone, and the body may twist about it.
class BallJoint final : public Joint {
public:
    static void Describe(Type<BallJoint>& type);

private:
    void Constrain(simulation::Link& link) const override;

    /// Degrees to either side.
    float swing = 45;
    float twist = 20;
};

/// A knee or an elbow: the body turns about the axis alone, between two angles in degrees.
class HingeJoint final : public Joint {
public:
    static void Describe(Type<HingeJoint>& type);

private:
    void Constrain(simulation::Link& link) const override;

    float minAngle = -180;
    float maxAngle = 180;
};

}  // namespace engine
