/*
 * Lowers and restores the condition of a body panel as its car's collisions come in, and tells
 * listeners through OnHpUpdate. Damage and Repair only change the number and raise the event;
 * SetSavedState also calls Recalculate to show the result.
 */
#include "game/vehicles/damage/base_deformable.h"

#include "game/vehicles/car/vehicle.h"

namespace QNVehiclePhysics {
namespace {

constexpr float ClickForce = 15;

/// The condition that a force above a limit takes.
struct DamageStep {
    float limit;
    float loss;
};

// Must stay sorted from the highest limit down, since LossFor takes the first match. Limits are
// exclusive: a force of exactly 15, as ClickDamage uses, costs 0.25, so four clicks bring an
// intact panel to 0.
constexpr DamageStep DamageSteps[] = {{30, 1}, {15, 0.5f}, {7.5f, 0.25f}, {2.5f, 0.05f}};

float LossFor(float force) {
    for (const DamageStep& step : DamageSteps) {
        if (force > step.limit) return step.loss;
    }
    return 0;
}

}  // namespace

bool IsWithinHitRadius(const engine::Object& object, float radius, const engine::Vec3& point) {
    return radius == 0 || engine::Distance(object.Position(), point) < radius;
}

void BaseDeformable::Describe(engine::Type<BaseDeformable>& type) {
    type.Field("partType", &BaseDeformable::partType);
    type.Method("ClickDamage", &BaseDeformable::ClickDamage);
    type.Method("TotalRestore", &BaseDeformable::TotalRestore);
}

void BaseDeformable::OnCreate() {
    vehicle = Owner().GetInParents<Vehicle>();
    if (vehicle) vehicle->OnVehicleCollision.Add(this, &BaseDeformable::OnVehicleCollision);
}

void BaseDeformable::OnVehicleCollision(const CollisionInfo& info) {
    if (IsCollisionLegit(info.collPoint)) Damage(info.damage);
}

void BaseDeformable::Damage(float force) {
    currentHP = std::max(currentHP - LossFor(force), 0.0f);
    OnHpUpdate.Raise();
}

void BaseDeformable::ClickDamage() {
    Damage(ClickForce);
}

void BaseDeformable::Repair(float value) {
    currentHP = std::min(currentHP + value, 1.0f);
    OnHpUpdate.Raise();
}

void BaseDeformable::SetSavedState() {
    // An unchanged condition raises no event and skips Recalculate.
    if (engine::Approximately(savedHP, currentHP)) return;
    currentHP = savedHP;
    OnHpUpdate.Raise();
    Recalculate();
}

}  // namespace QNVehiclePhysics
