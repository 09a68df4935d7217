#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

struct CollisionInfo;
enum class AttributeTypeVehicle;

namespace engine {
class Body;
class Collider;
}  // namespace engine

namespace QNVehiclePhysics {

class MeshMorpher;
class Vehicle;

/// A part of a car with health of its own.
class IVehiclePart {
public:
    virtual ~IVehiclePart() = default;

    /// The group of the part attribute that it belongs to.
    virtual AttributeTypeVehicle PartType() const = 0;
    virtual bool IsDetached() const = 0;
    virtual void Attach() = 0;
    virtual void Damage(float value) = 0;
    virtual float GetHealth() const = 0;
    /// From 0 to 100.
    virtual float GetHealthPercent() const = 0;
    virtual void OnVehicleCollision(const CollisionInfo& info) = 0;
    virtual void Repair() = 0;
    virtual void Repair(float percent) = 0;

    engine::Event<> OnHpUpdate;
    /// Carries the whole damage, even when less health was left.
    engine::Event<float> OnDamage;
};

/// Where a part sits on its car.
struct Mount {
    static Mount Of(const engine::Object& part);
    void PutBack(engine::Object& part) const;

    engine::Ref<engine::Object> parent;
    engine::Vec3 position;
    engine::Quat rotation;
};

/// A part that loses health to hits near it, and falls off as a free body when it has none left.
class VehiclePart final : public engine::Component, public IVehiclePart {
public:
    static void Describe(engine::Type<VehiclePart>& type);

    AttributeTypeVehicle PartType() const override { return attributeTypeVehicle; }
    bool IsDetached() const override { return isDetached; }
    float GetHealth() const override { return hpCurrent; }
    void SetHealth(float health);
    float GetHealthPercent() const override;
    /// From 0 to 100, in spite of its name.
    float GetHPPercent01() const { return GetHealthPercent(); }

    void OnVehicleCollision(const CollisionInfo& info) override;
    bool IsCollisionLegit(const engine::Vec3& point) const;
    void Damage(float value) override;
    void DoDamage() { Damage(1); }
    void RestoreHp(float value) { SetHealth(hpCurrent + value); }
    void RestoreHPbyPercent(float percent01) { RestoreHp(hpMax * percent01); }

    /// Puts a fallen part back, with the health that it has.
    void Attach() override;
    void Repair() override;
    /// Gives back that share of its health; 1 is all of it.
    void Repair(float percent) override { RestoreHPbyPercent(percent); }

private:
    void OnCreate() override;
    void Detach();
    void ShowFragileObjects(bool isShown);

    AttributeTypeVehicle attributeTypeVehicle{};
    float hpMax = 100;
    /// Hits count within this many metres; with 0 all do.
    float colRadius = 0;
    bool isDetachable = true;
    float weightAfterDetach = 1;
    /// Hidden by a hit, if the part has a morpher.
    std::vector<engine::Ref<engine::Object>> disableOnDamage;

    engine::Ref<Vehicle> vehicle;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Body> addedBody;
    engine::Ref<MeshMorpher> meshMorpher;
    Mount mount;
    float hpCurrent = 100;
    bool isDetached = false;
};

/// A wheel that flies off at the first hit of its destroyed car.
class VehiclePartWheel final : public engine::Component {
public:
    static void Describe(engine::Type<VehiclePartWheel>& type);

    bool IsDetached() const { return isDetached; }
    /// Puts it back on its suspension.
    void Restore();

private:
    static constexpr int NoWheel = -1;

    void OnCreate() override;
    void SetComponents();
    void OnVehicleCollision();
    void SetSuspensionEnabled(bool isEnabled);

    /// Its place among the car's suspension wheels.
    int wheelIndex = NoWheel;
    float weight = 1;

    engine::Ref<Vehicle> vehicle;
    Mount mount;
    std::string mountedTag;
    bool isDetached = false;
};

/// Moves its object to the middle of its mesh and the mesh the other way, so that a panel cut out of a car's shape
/// stays where it is but takes hits, and tumbles, about its own middle. A box collider is fitted to it.
class PanelPivot final : public engine::Component {
private:
    void OnAttach() override;
};

}  // namespace QNVehiclePhysics
