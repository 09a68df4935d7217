/*
 * Lets parts of a car take damage, come off and go back on. VehiclePart and VehiclePartWheel note
 * their Mount in OnCreate, while they still sit on the car, and then listen to its collisions. A
 * part comes off when its own health is gone, a wheel when the whole car is destroyed; Throw then
 * sends either away as a free body, and the Mount later brings it back. PanelPivot works apart
 * from this and centres a panel's object on its mesh.
 */
#include "game/vehicles/damage/vehicle_part.h"

#include "engine/math/random.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/runtime/log.h"
#include "game/flow/boot/global_string.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/damage/mesh_deformer.h"

namespace QNVehiclePhysics {
namespace {

using engine::Vec3;

// How a part leaves its car, in metres and radians a second.
constexpr float SlowestToss = 5;
constexpr float FastestToss = 9;
constexpr float OutwardSpeed = 3;
constexpr float StraySpeed = 2.5f;
constexpr float TumbleSpeed = 11;
constexpr float DebrisDrag = 0.25f;
constexpr float DebrisAngularDrag = 0.6f;

/// A thinner box would slip through the road.
constexpr float ThinnestPanel = 0.12f;
// A mesh whose middle is nearer to its origin than this counts as centred.
constexpr float CloseToPivot = 1e-3f;

/// Sets a part free with the speed of its car, and tosses it up and away from that.
void Throw(engine::Object& part, engine::Body& body, float mass, Vehicle& car) {
    const Vec3 position = part.Position();
    // Flattened to the horizontal, so the height of a part on its car does not change its outward
    // speed. The lift is added on its own below.
    const Vec3 outwards =
        engine::Normalize(engine::ProjectOnPlane(position - car.Owner().Position(), engine::Axis::Up));
    // The car's speed is taken at the part's own place, so a spinning car flings its parts along
    // with the spin.
    Vec3 velocity = car.GetBody()->VelocityAt(position) + outwards * OutwardSpeed;
    velocity += engine::Axis::Up * engine::Random.Range(SlowestToss, FastestToss);
    velocity += engine::Random.InsideUnitSphere() * StraySpeed;

    part.SetParent(nullptr);
    // Attach and the wheel's SetComponents switch the collider off, so a part that comes off again
    // needs it switched back on.
    if (const auto collider = part.Get<engine::Collider>()) collider->SetEnabled(true);
    body.SetMass(mass);
    body.SetDrag(DebrisDrag);
    body.SetAngularDrag(DebrisAngularDrag);
    body.SetVelocity(velocity);
    body.SetAngularVelocity(engine::Random.OnUnitSphere() * TumbleSpeed);
}

}  // namespace

// The pose is relative to the parent, so it still fits after the car has moved on.
Mount Mount::Of(const engine::Object& part) {
    return {part.Parent(), part.LocalPosition(), part.LocalRotation()};
}

void Mount::PutBack(engine::Object& part) const {
    part.SetParent(parent, engine::Keep::LocalPose);
    part.SetLocalPose(position, rotation);
}

void VehiclePart::Describe(engine::Type<VehiclePart>& type) {
    type.Field("attributeTypeVehicle", &VehiclePart::attributeTypeVehicle);
    type.Field("hpMax", &VehiclePart::hpMax);
    type.Field("colRadius", &VehiclePart::colRadius);
    type.Field("isDetachable", &VehiclePart::isDetachable);
    type.Field("weightAfterDetach", &VehiclePart::weightAfterDetach);
    type.Field("disableOnDamage", &VehiclePart::disableOnDamage);
    type.Method("DoDamage", &VehiclePart::DoDamage);
}

void VehiclePart::OnCreate() {
    collider = Get<engine::Collider>();
    meshMorpher = Get<MeshMorpher>();
    // The morpher gets the part's own hit radius, so that both use the same distance.
    if (meshMorpher) meshMorpher->SetColRadius(colRadius);
    mount = Mount::Of(Owner());
    hpCurrent = hpMax;

    vehicle = Owner().GetInParents<Vehicle>();
    // A part outside a car has its mount and full health by now, but hears of no hits or repairs.
    if (!vehicle) return;
    vehicle->OnVehicleCollision.Add(this, &VehiclePart::OnVehicleCollision);
    // Repair has two overloads, and the lambda picks the one without a value.
    vehicle->OnRepair.Add(this, [this] { Repair(); });
    if (collider && vehicle->Attacker()) collider->Ignore(*vehicle->Attacker());
}

// With 10 health left, damage of 30 ends at 0, and healing stops at hpMax. The event is raised
// even when the value stays the same.
void VehiclePart::SetHealth(float health) {
    hpCurrent = engine::Clamp(health, 0, hpMax);
    OnHpUpdate.Raise();
}

float VehiclePart::GetHealthPercent() const {
    return engine::InverseLerp(0, hpMax, hpCurrent) * 100;
}

bool VehiclePart::IsCollisionLegit(const Vec3& point) const {
    return IsWithinHitRadius(Owner(), colRadius, point);
}

void VehiclePart::Damage(float value) {
    // The health changes first, so listeners to OnDamage already see the new value.
    SetHealth(hpCurrent - value);
    OnDamage.Raise(value);
}

void VehiclePart::OnVehicleCollision(const CollisionInfo& info) {
    // A part that has come off takes no more damage until Attach clears the flag.
    if (isDetached || !vehicle || !IsCollisionLegit(info.collPoint)) return;
    Damage(info.damage);
    // A part that is not detachable stays on its car with no health.
    if (hpCurrent <= 0 && isDetachable) Detach();
    if (meshMorpher) ShowFragileObjects(false);
}

// Needs a car, which its caller has checked.
void VehiclePart::Detach() {
    isDetached = true;
    const auto meshCollider = collider.As<engine::MeshCollider>();
    // The loose part collides in its fully damaged shape.
    if (meshCollider && meshMorpher) meshCollider->SetMesh(meshMorpher->GetMesh());

    auto body = Get<engine::Body>();
    // Remembers a body that was made here, so that Attach removes that one and never a body the
    // part already had.
    if (!body) body = addedBody = Owner().Add<engine::Body>();
    Throw(Owner(), *body, weightAfterDetach, *vehicle);
}

void VehiclePart::Attach() {
    if (!isDetached) return;
    if (collider) collider->SetEnabled(false);
    if (addedBody) {
        // At once, so that a hit in this same frame finds no body that is about to go.
        std::exchange(addedBody, nullptr)->DestroyNow();
    } else if (const auto body = Get<engine::Body>()) {
        body->SetKinematic(false);
    }
    mount.PutBack(Owner());
    ShowFragileObjects(true);
    isDetached = false;
}

// Leaves the health as it is; the overload with a share gives health back.
void VehiclePart::Repair() {
    Attach();
    // Attach returns early for a part that never came off, whose fragile objects a hit may still
    // have hidden.
    ShowFragileObjects(true);
}

void VehiclePart::ShowFragileObjects(bool isShown) {
    for (const auto& object : disableOnDamage) {
        if (object) object->SetActive(isShown);
    }
}

void VehiclePartWheel::Describe(engine::Type<VehiclePartWheel>& type) {
    type.Field("wheelIndex", &VehiclePartWheel::wheelIndex);
    type.Field("weight", &VehiclePartWheel::weight);
}

void VehiclePartWheel::OnCreate() {
    mount = Mount::Of(Owner());
    // Read now, because coming off changes the tag and Restore has to bring this one back.
    mountedTag = Owner().Tag();
    SetComponents();

    vehicle = Owner().GetInParents<Vehicle>();
    if (!vehicle) return;
    vehicle->OnVehicleCollision.Add(this, &VehiclePartWheel::OnVehicleCollision);
    // With four wheels, 0 to 3 and NoWheel pass, while 4 or -2 is logged and becomes NoWheel. The
    // signed size matters: against an unsigned one, -1 would count as a huge index.
    if (wheelIndex < NoWheel || wheelIndex >= std::ssize(vehicle->Wheels())) {
        engine::Log::Error("{}: its car has no wheel {}", Owner().Path(), wheelIndex);
        wheelIndex = NoWheel;
    }
}

// The state of a mounted wheel: it collides with nothing and physics does not move it.
void VehiclePartWheel::SetComponents() {
    if (const auto collider = Get<engine::Collider>()) collider->SetEnabled(false);
    if (const auto body = Get<engine::Body>()) body->SetKinematic(true);
}

void VehiclePartWheel::OnVehicleCollision() {
    // Hits on a car that is not yet destroyed do nothing here. The vehicle is set, since OnCreate
    // subscribes only after finding one.
    if (isDetached || !vehicle->IsDestroyed()) return;
    isDetached = true;
    SetSuspensionEnabled(false);
    Owner().SetTag(GlobalString::OnlyCollide);

    auto body = Get<engine::Body>();
    if (!body) body = Owner().Add<engine::Body>();
    // SetComponents made an existing body kinematic, and it has to be released before it can fly.
    body->SetKinematic(false);
    Throw(Owner(), *body, weight, *vehicle);
}

void VehiclePartWheel::Restore() {
    // Reads and clears the flag in one step, so a second call does nothing.
    if (!std::exchange(isDetached, false)) return;
    // A body added for the flight stays on the wheel, held still, and is used again the next time.
    SetComponents();
    SetSuspensionEnabled(true);
    mount.PutBack(Owner());
    Owner().SetTag(mountedTag);
}

void VehiclePartWheel::SetSuspensionEnabled(bool isEnabled) {
    if (!vehicle || wheelIndex == NoWheel) return;
    if (isEnabled) {
        vehicle->AttachWheel(wheelIndex);
    } else {
        vehicle->DetachWheel(wheelIndex);
    }
}

void PanelPivot::OnAttach() {
    const auto renderer = Get<engine::MeshRenderer>();
    if (!renderer || !renderer->SharedMesh()) return;
    const engine::Bounds bounds = renderer->SharedMesh()->LocalBounds();
    const Vec3 middle = bounds.Center();
    // Each side is at least ThinnestPanel: 1.2 by 0.02 by 0.8 becomes 1.2 by 0.12 by 0.8. This
    // stands before the early return, so a panel that is already centred gets its box fitted too.
    if (const auto box = Get<engine::BoxCollider>()) box->SetSize(glm::max(bounds.Size(), ThinnestPanel));
    // The copies of a template find the work done.
    if (engine::Length(middle) < CloseToPivot) return;

    const auto shifted = [&middle](std::vector<Vec3> points) {
        for (Vec3& point : points) point -= middle;
        return points;
    };
    // The mesh may be shared with other objects, so the shift is made on a copy.
    const auto mesh = std::make_shared<engine::Mesh>(*renderer->SharedMesh());
    mesh->SetVertices(shifted(mesh->Vertices()));
    // The blend shape holds whole positions too, and would sit off to one side without the same
    // shift.
    if (!mesh->BlendShape().empty()) mesh->SetBlendShape(shifted(mesh->BlendShape()));
    mesh->RecalculateBounds();
    renderer->SetMesh(mesh);

    // The middle is scaled and rotated into the parent's space: a middle of 1 along x with a scale
    // of 2 moves the object by 2 along its turned x axis. That cancels the shift of the vertices.
    Owner().SetLocalPosition(Owner().LocalPosition() + Owner().LocalRotation() * (middle * Owner().LocalScale()));
    // Children are placed in this object's own space, so they go back by the plain middle, without
    // scale or rotation.
    for (const auto& child : Owner().Children()) child->SetLocalPosition(child->LocalPosition() - middle);
}

}  // namespace QNVehiclePhysics
