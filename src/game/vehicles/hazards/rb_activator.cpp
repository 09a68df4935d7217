/*
 * Turns a standing prop into loose physics pieces when a player's or bot's car enters its trigger,
 * and can put it together again. A hit counts only while the prop is armed and not yet triggered;
 * it raises the event, hides the intact look, gives a subclass its turn, and then switches the
 * pieces' bodies and colliders on. Those are made at creation or at the first hit and afterwards
 * only toggled, so a restore freezes them rather than removing them.
 */
#include "game/vehicles/hazards/rb_activator.h"

#include "engine/math/random.h"
#include "engine/physics/body.h"
#include "engine/physics/casts.h"
#include "engine/render/renderer.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/helpers/layers_ext.h"
#include "game/flow/level/level_manager.h"
#include "game/vehicles/shared/layer_mask_id.h"

using engine::Object;
using engine::Ref;

namespace {

constexpr float PieceMass = 0.5f;
constexpr float PieceDrag = 1;
constexpr float TriggerHeight = 1.1f;
constexpr float TriggerRadius = 2;

template <class Shape>
Ref<engine::Collider> AddFitted(Object& object) {
    const Ref<Shape> collider = object.Add<Shape>();
    collider->FitToMesh();
    return collider;
}

Ref<engine::Collider> AddCollider(Object& object, ColliderType type) {
    if (type == ColliderType::None) return nullptr;
    if (type == ColliderType::Box) return AddFitted<engine::BoxCollider>(object);
    if (type == ColliderType::Sphere) return AddFitted<engine::SphereCollider>(object);
    const auto collider = object.Add<engine::MeshCollider>();
    collider->SetConvex(type == ColliderType::MeshConvex);
    return collider;
}

}  // namespace

void RBActivator::Describe(engine::Type<RBActivator>& type) {
    type.Field("isEnabled", &RBActivator::isEnabled);
    type.Field("useRestorePos", &RBActivator::useRestorePos);
    type.Field("restoresEachLap", &RBActivator::restoresEachLap);
    type.Field("changeTag", &RBActivator::changeTag);
    type.Field("cacheParts", &RBActivator::cacheParts);
    type.Field("optionalBaseColl", &RBActivator::optionalBaseColl);
    type.Field("colliderToAdd", &RBActivator::colliderToAdd);
    type.Field("parts", &RBActivator::parts);
    type.Field("showPartsOnHit", &RBActivator::showPartsOnHit);
    type.Field("partsDisableOnHit", &RBActivator::partsDisableOnHit);
    type.Field("componentsDisabledOnHit", &RBActivator::componentsDisabledOnHit);
    type.Field("renderDisabledOnHit", &RBActivator::renderDisabledOnHit);
    type.Field("carVelocityReductionPercent", &RBActivator::carVelocityReductionPercent);
    type.Field("useForceOnCollision", &RBActivator::useForceOnCollision);
    type.Field("spreadXZ", &RBActivator::spreadXZ);
    type.Field("forceUp", &RBActivator::forceUp);
}

Ref<Object> RBActivator::FindRealVeh(Object& object) {
    return object.Layer() == LayerMaskID::Vehicle() ? object.Root() : Ref<Object>(&object);
}

// A body that the object already has is overwritten too, so its own mass and drag are lost.
Ref<engine::Body> RBActivator::TryFindRB(Object& object) {
    Ref<engine::Body> body = object.Get<engine::Body>();
    if (!body) body = object.Add<engine::Body>();
    body->SetMass(PieceMass);
    body->SetDrag(PieceDrag);
    body->SetAngularDrag(0);
    return body;
}

void RBActivator::Restore() {
    isEnabled = true;
    wasTriggered = false;
    SetActiveRigidBody(false);
    // Has to follow the switching off of the bodies: for a one-piece prop with showPartsOnHit,
    // that deactivates the owner itself.
    Owner().SetActive(true);
    SetIntactShown(true);
    if (optionalBaseColl) optionalBaseColl->SetEnabled(true);
    // By now the bodies are kinematic, so gravity does not carry the pieces off again. Without
    // useRestorePos nothing was remembered, and nothing moves.
    initPoses.Restore();
}

void RBActivator::AdjustTrigger() {
    auto sphere = Get<engine::SphereCollider>();
    if (!sphere) sphere = Owner().Add<engine::SphereCollider>();
    sphere->SetTrigger(true);
    // A centre 1.1 up and a radius of 2 make the sphere span from 0.9 below the object's origin to
    // 3.1 above it.
    sphere->SetCenter(engine::Axis::Up * TriggerHeight);
    sphere->SetRadius(TriggerRadius);
}

void RBActivator::SnapToGround() {
    const engine::Ray down{Owner().Position() + Owner().Up(), Owner().Rotation() * -Owner().Up()};
    if (const auto hit = engine::Raycast(down, engine::Infinity, LayersExt::Track_Bit()))
        Owner().SetPosition(hit->point);
}

void RBActivator::OnCreate() {
    if (useRestorePos) {
        initPoses.Remember(&Owner());
        for (const Ref<Object>& part : parts) initPoses.Remember(part);
    }
    // A one-piece prop waits for the hit, since preparing it changes the layer of the owner
    // itself, and with showPartsOnHit switching it off would hide the prop.
    if (cacheParts && !IsOnePiece()) {
        AddRigidBody();
        SetActiveRigidBody(false);
        if (!partsRB.empty()) rbBase = partsRB.front();
    }
}

void RBActivator::OnFirstFrame() {
    const auto level = Managers::LevelManager::Instance;
    if (restoresEachLap && level) level->OnLevelNewLoop.Add(this, &RBActivator::OnNewLap);
}

void RBActivator::OnNewLap() {
    // An untouched prop is left alone, so one that was disarmed is not armed by a new lap.
    if (wasTriggered) Restore();
}

void RBActivator::OnTriggerEnter(engine::Collider& other) {
    // Until Restore clears the flag, a second collider of the same car has no effect.
    if (!isEnabled || wasTriggered) return;
    vehTransform = FindRealVeh(other.Owner());
    if (!Ext::IsPlayerOrBotTag(*vehTransform)) return;

    // Set before the event, so that its listeners already see the prop as triggered.
    wasTriggered = true;
    OnHitted.Raise();
    SetIntactShown(false);
    OnTriggerEnterPart2(other);
    if (!rbAdded) AddRigidBody();
    SetActiveRigidBody(true);
    if (optionalBaseColl) optionalBaseColl->SetEnabled(false);
}

// With the default 200 for both settings, draws of 0.5 and -0.25 give a force of (100, 200, -50).
// Without spread nothing is drawn.
engine::Vec3 RBActivator::CalculateForce() const {
    if (spreadXZ == 0) return {0, forceUp, 0};
    const float x = engine::Random.Range(-1.0f, 1.0f);
    const float z = engine::Random.Range(-1.0f, 1.0f);
    return {x * spreadXZ, forceUp, z * spreadXZ};
}

void RBActivator::AddForce(const engine::Vec3& force) {
    // The base is unset before a one-piece prop is hit, and also when several pieces were made at
    // the hit instead of at creation. The owner then gets a body of its own.
    if (!rbBase) rbBase = TryFindRB(Owner());
    rbBase->AddForce(force);
}

bool RBActivator::IsOnePiece() const {
    return parts.empty() || (parts.size() == 1 && parts.front() == Ref<Object>(&Owner()));
}

void RBActivator::AddRigidBody() {
    rbAdded = true;
    if (IsOnePiece()) {
        PreparePiece(Owner(), optionalBaseColl ? ColliderType::None : colliderToAdd);
        rbBase = partsRB.front();
        return;
    }
    for (const Ref<Object>& part : parts) {
        if (part) PreparePiece(*part, colliderToAdd);
    }
}

void RBActivator::PreparePiece(Object& piece, ColliderType collider) {
    if (changeTag) piece.SetTag(GlobalString::OnlyCollide);
    piece.SetLayer(LayerMaskID::PartsCollider());
    partsRB.push_back(TryFindRB(piece));
    // Stores null for ColliderType::None, so both lists keep the same length; the loop that
    // toggles the colliders skips the nulls.
    partsCollider.push_back(AddCollider(piece, collider));
}

void RBActivator::SetActiveRigidBody(bool state) {
    for (const auto& body : partsRB) {
        if (!body) continue;
        if (showPartsOnHit) body->Owner().SetActive(state);
        body->SetKinematic(!state);
        body->SetUseGravity(state);
    }
    for (const auto& collider : partsCollider) {
        if (collider) collider->SetEnabled(state);
    }
}

void RBActivator::SetIntactShown(bool state) {
    for (const auto& object : partsDisableOnHit) {
        if (object) object->SetActive(state);
    }
    for (const auto& component : componentsDisabledOnHit) {
        if (component) component->SetEnabled(state);
    }
    for (const auto& renderer : renderDisabledOnHit) {
        if (renderer) renderer->SetEnabled(state);
    }
}
