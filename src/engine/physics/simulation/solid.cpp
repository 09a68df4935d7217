/*
 * Keeps a Bullet rigid body, whose frame sits at the center of mass, in step with an object's
 * pose, whose origin may lie elsewhere, and places the collision shapes from that pose. In a step,
 * Accelerate turns forces, or a kinematic body's change of pose, into velocities, and Advance
 * carries the body and its shapes along them. Settle comes last, since the pose it stores is what
 * the next Accelerate measures kinematic motion from.
 */
#include "engine/physics/simulation/solid.h"

#include <algorithm>

#include <LinearMath/btTransformUtil.h>

namespace engine::simulation {
namespace {

constexpr float FastestSpin = 25;
/// A kinematic body that moved faster than this was put somewhere else, and shoves nothing.
constexpr float FastestKinematicSpeed = 100;
/// Less than this is the rounding of a kinematic body's pose.
constexpr float CreepingSpeed = 0.02f;
constexpr float StillSpeed = 0.08f;
constexpr float StillSpin = 0.12f;
constexpr float TimeToSleep = 0.5f;

/// A shape's share in the mass of a body; all but spheres count as the box around them.
struct Lump {
    explicit Lump(const Shape& shape) {
        const btDbvtVolume box = shape.geometry.Bounds(btTransform::getIdentity());
        const btVector3 size = box.Lengths();
        const bool isSphere = shape.geometry.Convex()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
        volume = size.x() * size.y() * size.z() * (isSphere ? SIMD_PI / 6 : 1);
        center = shape.localPose(box.Center());
        // An even box of side s has a mean square of s²/12, a sphere of that width s²/20: for 2
        // metres, 0.33 and 0.2.
        const btVector3 own = size * size / (isSphere ? 20 : 12);
        const btMatrix3x3& axes = shape.localPose.getBasis();
        spread = own.dot3(axes[0] * axes[0], axes[1] * axes[1], axes[2] * axes[2]);
    }

    float volume;
    btVector3 center;
    /// The mean squared distance from the center along each of the body's axes.
    btVector3 spread;
};

}  // namespace

void Shape::Place() {
    pose = solid ? solid->Pose() * localPose : localPose;
    bounds = geometry.Bounds(pose);
}

btTransform Solid::Pose() const {
    const btTransform& frame = rigid.getWorldTransform();
    // The two frames share their axes, so only the origin steps back: unturned, with the center at
    // (0, 1, 0), a rigid frame at (5, 1, 0) gives an object at (5, 0, 0).
    return btTransform(frame.getBasis(), frame(-center));
}

// Leaves `lastPose` alone, so Accelerate sees a kinematic body's change of pose as motion.
void Solid::SetPose(const btTransform& pose) {
    rigid.setCenterOfMassTransform(btTransform(pose.getBasis(), pose(center)));
    for (Shape* shape : shapes) shape->Place();
}

void Solid::SetKinematic(bool isKinematic) {
    rigid.setCollisionFlags(isKinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
    Halt();
}

void Solid::UpdateMass() {
    float volume = 0;
    btVector3 middle(0, 0, 0);
    for (const Shape* shape : shapes) {
        if (shape->isTrigger) continue;
        const Lump lump(*shape);
        volume += lump.volume;
        middle += lump.center * lump.volume;
    }
    // A body without solid shapes turns like a cube of one metre.
    btVector3 spread = btVector3(1, 1, 1) / 12;
    if (volume > 0) {
        middle /= volume;
        spread.setZero();
        for (const Shape* shape : shapes) {
            if (shape->isTrigger) continue;
            const Lump lump(*shape);
            const btVector3 offset = lump.center - middle;
            // Offsets from the common middle add their squares: two one-metre cubes 2 metres apart
            // along x give 1/12 + 1 there.
            spread += (lump.spread + offset * offset) * (lump.volume / volume);
        }
    }
    // The pose must be read with the old center and set again with the new one, or the object
    // would jump by the difference.
    if (const btVector3 newCenter = ownCenter.value_or(middle); newCenter != center) {
        const btTransform pose = Pose();
        center = newCenter;
        SetPose(pose);
    }

    const btVector3 inertia(spread.y() + spread.z(), spread.x() + spread.z(), spread.x() + spread.y());
    // Bullet's setMassProps marks a body of zero mass as static, so the flags are put back
    // afterwards.
    const int flags = rigid.getCollisionFlags();
    const float solverMass = IsDynamic() ? mass : 0;
    rigid.setMassProps(solverMass, inertia * solverMass);
    rigid.setCollisionFlags(flags);
    rigid.setFlags(0);
    rigid.updateInertiaTensor();
}

void Solid::Halt() {
    force.setZero();
    torque.setZero();
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
}

void Solid::Accelerate(const btVector3& gravity, float step) {
    btVector3 velocity;
    btVector3 spin;
    if (IsDynamic()) {
        velocity = rigid.getLinearVelocity() + force * (step / mass);
        if (usesGravity) velocity += gravity * step;
        // Stops at 0, so that strong drag halts a body instead of reversing it: drag 3 over a step
        // of 0.5 would give -0.5.
        velocity *= std::max(0.0f, 1 - drag * step);
        spin = rigid.getAngularVelocity() + rigid.getInvInertiaTensorWorld() * torque * step;
        spin *= std::max(0.0f, 1 - angularDrag * step);
        if (spin.length() > FastestSpin) spin *= FastestSpin / spin.length();
    } else {
        const btTransform pose = Pose();
        btTransformUtil::calculateVelocity(lastPose, pose, step, velocity, spin);
        if (velocity.length() < CreepingSpeed) velocity.setZero();
        // Rounding may leave a trace of spin between equal poses, and Settle rests a kinematic
        // body only at exactly 0.
        if (lastPose.getBasis() == pose.getBasis()) spin.setZero();
        // Bullet wants the center's velocity, not the origin's: a spin of 2 about y with the
        // center 1 metre along x adds 2 m/s along -z.
        velocity += spin.cross(pose.getBasis() * center);
        if (velocity.length() > FastestKinematicSpeed || spin.length() > FastestSpin) return Halt();
    }
    // Has to follow the sums above, which read the force and torque that it clears; each push thus
    // counts for one step.
    Halt();
    rigid.setLinearVelocity(velocity);
    rigid.setAngularVelocity(spin);
}

void Solid::Advance(float time) {
    btTransform frame;
    rigid.predictIntegratedTransform(time, frame);
    rigid.setCenterOfMassTransform(frame);
    for (Shape* shape : shapes) shape->Place();
}

bool Solid::Settle(float step) {
    lastPose = Pose();
    const float speed = rigid.getLinearVelocity().length();
    const float spin = rigid.getAngularVelocity().length();
    if (!IsDynamic()) return speed == 0 && spin == 0;
    // One livelier step starts the count again; with steps of 0.125, four still ones in a row are
    // enough.
    stillTime = speed < StillSpeed && spin < StillSpin ? stillTime + step : 0;
    return stillTime >= TimeToSleep;
}

}  // namespace engine::simulation
