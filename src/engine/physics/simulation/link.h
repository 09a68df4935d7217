#pragma once

#include <memory>

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include "engine/physics/simulation/solid.h"

namespace engine::simulation {

/// A joint as the simulation sees it.
struct Link {
    // Angles are in radians.
    void MakeBall(float swing, float twist);
    void MakeHinge(float minAngle, float maxAngle);
    /// Hands the frames to the constraint, which counts them from the centers of mass.
    void Align();

    /// Null while the link is not in the world.
    Solid* first = nullptr;
    /// Null for a joint to the world.
    Solid* second = nullptr;
    /// The joint's place relative to each body's object, with z along its axis.
    btTransform firstFrame;
    btTransform secondFrame;
    std::unique_ptr<btTypedConstraint> constraint;
};

}  // namespace engine::simulation
