/*
 * Turns the calls that a trap relays into four kinds of hazard: falling rocks, a train, ragdolls,
 * and an animation with a breakable prop. TrapElement::OnTrapEnter leads to Activate, and
 * OnTrapExit and OnResetTrap follow from the trap. Rocks and the animated object record their pose
 * on the first frame, so that a reset can put them back. With a start delay Activate runs twice
 * for one entry, so each version of it has to bear repeating.
 */
#include "game/flow/traps/hazard_elements.h"

#include "engine/animation/animation_player.h"
#include "engine/content/content_node.h"
#include "engine/physics/body.h"
#include "game/vehicles/hazards/destroyable.h"
#include "game/vehicles/hazards/ragdoll.h"
#include "game/vehicles/hazards/train.h"

void TrapElementRocks::Describe(engine::Type<TrapElementRocks>& type) {
    type.Base<TrapElement>();
    type.Field("rigidbodies", &TrapElementRocks::rigidbodies).Attribute(engine::Required{});
}

void TrapElementRocks::OnFirstFrame() {
    for (const auto& body : rigidbodies) atRest.push_back({body, body->Owner().Position(), body->Owner().Rotation()});
}

void TrapElementRocks::Activate() {
    for (const auto& body : rigidbodies) {
        body->SetUseGravity(true);
        // A kinematic body ignores gravity, so the rock falls only once this is off as well.
        body->SetKinematic(false);
    }
    PlaySound();
}

// Works from the poses that OnFirstFrame recorded; before that atRest is empty and nothing moves.
void TrapElementRocks::OnResetTrap() {
    for (const Rock& rock : atRest) {
        rock.body->Owner().SetPose(rock.position, rock.rotation);
        rock.body->SetUseGravity(false);
        rock.body->SetKinematic(true);
    }
}

void TrapElementTrain::Describe(engine::Type<TrapElementTrain>& type) {
    type.Base<TrapElement>();
    type.Field("train", &TrapElementTrain::train).Attribute(engine::Required{});
    type.Field("stopTrainOnExit", &TrapElementTrain::stopTrainOnExit);
    type.Field("useSpecialLoc", &TrapElementTrain::useSpecialLoc);
    type.Field("trainLocationList", &TrapElementTrain::trainLocationList).Attribute(engine::Required{});
}

void TrapElementTrain::Activate() {
    TryMoveTrain();
    train->SetEngine(true);
    PlaySound();
}

void TrapElementTrain::OnTrapExit() {
    if (stopTrainOnExit) train->SetEngine(false);
}

void TrapElementTrain::OnResetTrap() {
    train->Reset();
}

// The first location in the list whose condition holds wins, so their order matters; if none does,
// the train stays where it is. It runs on preparing and again on activation, so the choice follows
// a condition that changes in between.
void TrapElementTrain::TryMoveTrain() {
    if (!useSpecialLoc) return;
    for (const auto& location : trainLocationList) {
        if (location->CheckCondition()) return train->SetLocation(location->Owner());
    }
}

void TrapElementRagdoll::Describe(engine::Type<TrapElementRagdoll>& type) {
    type.Base<TrapElement>();
    type.Field("ragdollList", &TrapElementRagdoll::ragdollList).Attribute(engine::Required{});
}

void TrapElementRagdoll::OnPrepare() {
    for (const auto& ragdoll : ragdollList) ragdoll->EnableAnimator(true);
}

void TrapElementRagdoll::OnTrapExit() {
    for (const auto& ragdoll : ragdollList) ragdoll->EnableAnimator(false);
    // Leaving resets the ragdolls at once, without waiting for the trap's own reset.
    OnResetTrap();
}

void TrapElementRagdoll::OnResetTrap() {
    for (const auto& ragdoll : ragdollList) ragdoll->Reset();
}

void TrapElementDestroyableAnim::Describe(engine::Type<TrapElementDestroyableAnim>& type) {
    type.Base<TrapElement>();
    // Neither reference is required, so the methods test each before use.
    type.Field("destroyable", &TrapElementDestroyableAnim::destroyable);
    type.Field("animation", &TrapElementDestroyableAnim::animation);
}

void TrapElementDestroyableAnim::OnFirstFrame() {
    if (!animation) return;
    initAnimPos = animation->Owner().Position();
    initAnimRot = animation->Owner().Rotation();
}

void TrapElementDestroyableAnim::Activate() {
    // Until OnResetTrap clears the flag, the repeat after a start delay neither replays the
    // animation nor arms the prop again.
    if (std::exchange(animUsed, true)) return;
    if (animation) animation->Play();
    if (destroyable) destroyable->Arm();
    PlaySound();
}

void TrapElementDestroyableAnim::OnTrapExit() {
    if (destroyable) destroyable->Disarm();
}

void TrapElementDestroyableAnim::OnResetTrap() {
    animUsed = false;
    if (animation) {
        animation->Stop();
        animation->Owner().SetPose(initAnimPos, initAnimRot);
    }
    if (destroyable) destroyable->Restore();
}
