#pragma once

#include <span>

#include "engine/scene/component.h"
#include "game/flow/progress/attribute_vehicle_base.h"

/// Joins the parts of the player's car to the attributes of their groups. On a bot it does nothing.
class Parts : public engine::Component {
public:
    static void Describe(engine::Type<Parts>& type);

    /// Runs once, in the first frame at the latest.
    void Init();
    bool IsInitialized() const { return isInitialized; }
    void SetInitialized(bool value) { isInitialized = value; }

    /// Empty for a group without one.
    engine::Ref<AttributeVehicleBase> GetAttribute(AttributeTypeVehicle type);
    /// 1 for a bot, and for a group without an attribute.
    float GetAttributeModifier(AttributeTypeVehicle type);
    /// Whether the body's structure is damaged.
    bool HasDamage();
    void ResetEngineLevel();

    /// Set by `Init` when content leaves it empty.
    const engine::Ref<QNVehiclePhysics::Vehicle>& Vehicle() const { return vehicle; }
    /// The groups, in the order of the car's template. Content fixes the list; the groups change through their own
    /// operations.
    std::span<AttributeVehicleBase> AttributesList() { return attributesList; }
    std::span<const AttributeVehicleBase> AttributesList() const { return attributesList; }

private:
    void OnFirstFrame() override { Init(); }

    engine::Ref<QNVehiclePhysics::Vehicle> vehicle;
    std::vector<AttributeVehicleBase> attributesList;

    bool isInitialized = false;
};
