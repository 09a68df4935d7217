/*
 * Builds the Bullet constraint of a link and sets its frames. A Make method has to run before
 * Align, which dereferences the constraint and restates both frames relative to the centers of
 * mass.
 */
#include "engine/physics/simulation/link.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

namespace engine::simulation {
namespace {

btTransform FromCenter(const Solid* solid, btTransform frame) {
    // Without a solid, the frame is left as it is.
    if (solid) frame.getOrigin() -= solid->center;
    return frame;
}

}  // namespace

void Link::MakeBall(float swing, float twist) {
    auto ball = std::make_unique<btConeTwistConstraint>(RigidOf(first), RigidOf(second), firstFrame, secondFrame);
    ball->setLimit(swing, swing, twist);
    constraint = std::move(ball);
}

void Link::MakeHinge(float minAngle, float maxAngle) {
    auto hinge = std::make_unique<btHingeConstraint>(RigidOf(first), RigidOf(second), firstFrame, secondFrame);
    // A range of a full turn or more, such as -4 to 4, leaves the hinge free.
    if (maxAngle - minAngle < SIMD_2_PI) hinge->setLimit(minAngle, maxAngle);
    constraint = std::move(hinge);
}

void Link::Align() {
    const btTransform onFirst = FromCenter(first, firstFrame);
    const btTransform onSecond = FromCenter(second, secondFrame);
    if (constraint->getConstraintType() == HINGE_CONSTRAINT_TYPE) {
        static_cast<btHingeConstraint&>(*constraint).setFrames(onFirst, onSecond);
    } else {
        // A cone opens along x.
        const btTransform quarterTurn(btQuaternion(btVector3(0, 1, 0), -SIMD_HALF_PI));
        // The turn takes x onto z, so the cone opens along the joint's axis.
        static_cast<btConeTwistConstraint&>(*constraint).setFrames(onFirst * quarterTurn, onSecond * quarterTurn);
    }
}

}  // namespace engine::simulation
