#pragma once

#include <vector>

#include "engine/physics/contact.h"
#include "engine/scene/layers.h"
#include "game/vehicles/hazards/stored_poses.h"

namespace engine {
class Animator;
class Body;
}  // namespace engine

namespace QNRagdoll {

/// A figure of jointed bodies, which is either posed by its animator or limp.
class RagdollCtrl : public engine::Component {
public:
    static void Describe(engine::Type<RagdollCtrl>& type);

    bool IsDynamic() const { return isDynamic; }
    void SetDynamic();
    void SetKinematic();
    /// An impulse on the first element.
    void AddForce(const engine::Vec3& direction, float force);
    void EnableAnimator(bool state);
    /// Stands it up where it was created, still, and ready to fall again.
    void Reset();

private:
    void OnCreate() override;

    /// All the bodies in the figure, unless content lists them.
    std::vector<engine::Ref<engine::Body>> elements;

    engine::Ref<engine::Animator> animator;
    StoredPoses defaultPoses;
    bool isDynamic = false;
};

/// Makes a figure go limp when a body enters its trigger.
class RagdollActivator : public engine::Component, public engine::TriggerListener {
public:
    static void Describe(engine::Type<RagdollActivator>& type);

private:
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Ref<RagdollCtrl> ragdoll;
    engine::LayerMask collisionLayerMask;
    /// Also knocks the figure away, the way that the intruder moves.
    bool addFakeCollisionForce = false;
};

}  // namespace QNRagdoll
