#pragma once

#include <optional>
#include <vector>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/simulation/geometry.h"

namespace engine {
class Body;
class Collider;
}  // namespace engine

namespace engine::simulation {

struct Pair;
struct Solid;

/// A collider as the simulation sees it.
struct Shape {
    /// Works out the pose and the bounds in the world.
    void Place();
    bool IsInWorld() const { return leaf != nullptr; }

    Collider* collider = nullptr;
    /// Null for scenery.
    Solid* solid = nullptr;
    Geometry geometry;
    /// Relative to the solid's object or, for scenery, to the world.
    btTransform localPose = btTransform::getIdentity();
    btTransform pose = btTransform::getIdentity();
    btDbvtVolume bounds;
    float friction = 0;
    float bounce = 0;
    bool isTrigger = false;
    int layer = 0;

    btDbvtNode* leaf = nullptr;
    std::vector<Pair*> pairs;
    bool hasMoved = false;
};

/// A body as the simulation sees it.
struct Solid {
    bool IsDynamic() const { return !rigid.isKinematicObject(); }

    /// The pose of the body's object; that of `rigid` is the pose of its center of mass.
    btTransform Pose() const;
    /// Moves the body and its shapes, leaving its velocities as they are.
    void SetPose(const btTransform& pose);

    void SetKinematic(bool isKinematic);
    /// Spreads the mass evenly over the solid shapes.
    void UpdateMass();
    void Halt();

    /// Applies a step's forces and drag, or for a kinematic body works out how fast it has been moved.
    void Accelerate(const btVector3& gravity, float step);
    void Advance(float time);
    /// Counts how long the body has been all but still, and tells whether that is long enough to sleep.
    bool Settle(float step);

    Body* body = nullptr;
    btRigidBody rigid{1, nullptr, nullptr, btVector3(1, 1, 1)};
    std::vector<Shape*> shapes;
    /// Bodies joined to this one; they do not collide with it.
    std::vector<Solid*> joined;

    float mass = 1;
    float drag = 0;
    float angularDrag = 0;
    bool usesGravity = true;
    /// Takes the place of the middle of the shapes.
    std::optional<btVector3> ownCenter;
    btVector3 center{0, 0, 0};
    btVector3 force{0, 0, 0};
    btVector3 torque{0, 0, 0};

    /// Where the body was at the end of the last step.
    btTransform lastPose = btTransform::getIdentity();
    float stillTime = 0;
    bool isAwake = false;
    bool isRestless = false;
};

/// For null, the immovable body that stands for all scenery.
inline btRigidBody& RigidOf(Solid* solid) {
    static btRigidBody scenery(0, nullptr, nullptr);
    return solid ? solid->rigid : scenery;
}

inline bool IsDynamic(const Shape& shape) {
    return shape.solid && shape.solid->IsDynamic();
}

inline btVector3 VelocityOf(const Shape& shape) {
    return shape.solid ? shape.solid->rigid.getLinearVelocity() : btVector3(0, 0, 0);
}

}  // namespace engine::simulation
