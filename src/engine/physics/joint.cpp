/*
 * Ties two simulated bodies, or a body and the world, with a link. Enabling a joint only registers
 * it; the physics system calls Connect before its next step, when the bodies are in place. The
 * derived classes merely choose the constraint and its limits.
 */
#include "engine/physics/joint.h"

#include "engine/content/content_node.h"
#include "engine/physics/body.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/simulation/world.h"

namespace engine {

void Joint::Describe(Type<Joint>& type) {
    type.Field("connected", &Joint::connected);
    type.Field("anchor", &Joint::anchor).Attribute(SpaceRange);
    type.Field("axis", &Joint::axis);
}

Joint::Joint() : link(std::make_unique<simulation::Link>()) {}

Joint::~Joint() = default;

void Joint::OnEnable() {
    PhysicsSystem& physics = PhysicsSystem::Current();
    physics.joints.push_back(this);
    // Asks for a round of Connect calls before the next step.
    physics.hasLooseJoints = true;
}

void Joint::OnDisable() {
    PhysicsSystem& physics = PhysicsSystem::Current();
    // The system's list holds plain pointers, so a joint must leave it before it is destroyed.
    std::erase(physics.joints, this);
    physics.world->Remove(*link);
}

void Joint::Connect() {
    if (link->first) return;
    const Ref<Body> own = Get<Body>();
    // An empty handle means the world. A handle whose body is gone is not empty, so such a joint
    // stays loose instead of being pinned to the world.
    const bool isToWorld = connected.GetHandle().IsEmpty();
    if (!own || !own->isSimulated || connected == own) return;
    if (!isToWorld && !(connected && connected->isSimulated)) return;

    link->first = own->solid.get();
    link->second = isToWorld ? nullptr : connected->solid.get();
    // The frames are taken once. A joint that is enabled again reuses them, so its angles still
    // count from the first pose.
    if (!std::exchange(hasRestPose, true)) {
        // The scale is applied here: an anchor at y = 1 on an object of scale 2 lies at y = 2 in
        // the frame.
        link->firstFrame = simulation::ToBullet(anchor * Owner().WorldScale(), LookRotation(axis));
        // This is the joint's frame in world space, which is already right for a joint to the
        // world; for a second body it is converted to that body's space.
        link->secondFrame = link->first->Pose() * link->firstFrame;
        if (link->second) link->secondFrame = link->second->Pose().inverseTimes(link->secondFrame);
    }
    Constrain(*link);
    PhysicsSystem::Current().world->Add(*link);
}

void BallJoint::Describe(Type<BallJoint>& type) {
    type.Base<Joint>();
    type.Field("swing", &BallJoint::swing);
    type.Field("twist", &BallJoint::twist);
}

void BallJoint::Constrain(simulation::Link& link) const {
    link.MakeBall(ToRadians(swing), ToRadians(twist));
}

void HingeJoint::Describe(Type<HingeJoint>& type) {
    type.Base<Joint>();
    type.Field("minAngle", &HingeJoint::minAngle);
    type.Field("maxAngle", &HingeJoint::maxAngle);
}

void HingeJoint::Constrain(simulation::Link& link) const {
    link.MakeHinge(ToRadians(minAngle), ToRadians(maxAngle));
}

}  // namespace engine
