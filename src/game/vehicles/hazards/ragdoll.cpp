/*
 * Switches a figure between animation and physics. While kinematic, the animator runs and the
 * bodies follow; once dynamic, the animator is off and the bodies fall freely. The activator makes
 * that switch when a body on a chosen layer enters its trigger, and may add a knock.
 */
#include "game/vehicles/hazards/ragdoll.h"

#include "engine/animation/animator.h"
#include "engine/physics/body.h"

namespace QNRagdoll {
namespace {

/// The impulse of a knock, for each metre a second of the intruder.
constexpr float KnockMass = 5.5f;

}  // namespace

void RagdollCtrl::Describe(engine::Type<RagdollCtrl>& type) {
    type.Field("elements", &RagdollCtrl::elements);
}

void RagdollCtrl::SetDynamic() {
    isDynamic = true;
    EnableAnimator(false);
    for (const auto& element : elements) {
        element->SetKinematic(false);
        element->WakeUp();
    }
}

void RagdollCtrl::SetKinematic() {
    isDynamic = false;
    EnableAnimator(true);
    for (const auto& element : elements) element->SetKinematic(true);
}

void RagdollCtrl::AddForce(const engine::Vec3& direction, float force) {
    // Only the first body is pushed; the others are drawn along through whatever joins them.
    if (!elements.empty()) elements.front()->AddImpulse(direction * force);
}

void RagdollCtrl::EnableAnimator(bool state) {
    if (animator) animator->SetEnabled(state);
}

void RagdollCtrl::Reset() {
    SetKinematic();
    // SetKinematic has just turned the animator on. It goes off again and the poses are restored
    // last, so that animation does not overwrite them.
    EnableAnimator(false);
    if (animator) animator->Advance(0);
    defaultPoses.Restore();
}

void RagdollCtrl::OnCreate() {
    animator = Get<engine::Animator>();
    if (elements.empty()) elements = Owner().GetAllInChildren<engine::Body>();
    SetKinematic();
    defaultPoses.Remember(&Owner());
    for (const auto& element : elements) defaultPoses.Remember(&element->Owner());
}

void RagdollActivator::Describe(engine::Type<RagdollActivator>& type) {
    type.Field("ragdoll", &RagdollActivator::ragdoll);
    type.Field("collisionLayerMask", &RagdollActivator::collisionLayerMask);
    type.Field("addFakeCollisionForce", &RagdollActivator::addFakeCollisionForce);
}

void RagdollActivator::OnTriggerEnter(engine::Collider& other) {
    const auto intruder = other.AttachedBody();
    // A figure already dynamic ignores further touches until it is made kinematic again.
    if (!collisionLayerMask.Contains(other.Owner().Layer()) || !intruder || ragdoll->IsDynamic()) return;
    // Must come before the knock, since an impulse does not move a kinematic body.
    ragdoll->SetDynamic();
    if (!addFakeCollisionForce) return;
    const engine::Vec3 velocity = intruder->Velocity();
    // An intruder at 10 metres a second gives an impulse of 55 along its own direction.
    ragdoll->AddForce(engine::Normalize(velocity), engine::Length(velocity) * KnockMass);
}

}  // namespace QNRagdoll
