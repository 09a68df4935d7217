#pragma once

#include "engine/scene/component.h"

struct CollisionInfo;
enum class PartType;

namespace Interfaces {

/// Something that can be mended by a share of the whole.
class IRepairable {
public:
    virtual ~IRepairable() = default;

    virtual void Repair(float value) = 0;
};

}  // namespace Interfaces

namespace QNVehiclePhysics {

class Vehicle;

/// How many vertices a thread takes at a time. With fewer, sharing them out costs more than the work.
inline constexpr std::size_t VertexBatch = 1024;

/// Whether a hit at that point reaches the object. A radius of 0 takes every hit.
bool IsWithinHitRadius(const engine::Object& object, float radius, const engine::Vec3& point);

/// A body panel that shows crash damage. Its condition runs from 1, intact, to 0, and is only a matter of looks.
class BaseDeformable : public engine::Component, public Interfaces::IRepairable {
public:
    static void Describe(engine::Type<BaseDeformable>& type);

    virtual void OnVehicleCollision(const CollisionInfo& info);
    /// Lowers the condition by a step that grows with the force.
    virtual void Damage(float force);
    void Repair(float value) override;
    /// Shows the present condition.
    virtual void Recalculate() {}

    bool IsCollisionLegit(const engine::Vec3& point) const { return IsWithinHitRadius(Owner(), colRadius, point); }
    void SetColRadius(float radius) { colRadius = radius; }
    float CurrentHP() const { return currentHP; }
    void SaveState() { savedHP = currentHP; }
    /// Goes back to the condition that `SaveState` remembered.
    void SetSavedState();

    void ClickDamage();
    void TotalRestore() { Repair(1); }
    ::PartType PartType() const { return partType; }

    engine::Event<> OnHpUpdate;

protected:
    void OnCreate() override;

    engine::Ref<Vehicle> vehicle;

private:
    ::PartType partType{};
    float currentHP = 1;
    float savedHP = 1;
    float colRadius = 0;
};

}  // namespace QNVehiclePhysics
