#pragma once

#include "core/properties/smart_property.h"
#include "game/flow/progress/attribute_basic.h"

namespace QNVehiclePhysics {
class VehiclePart;
}

/// The saved condition, from 0 to 100, of one group of the player's parts. It drives the group's icon on the HUD.
class AttributeVehicleBase : public IAttribute {
public:
    static constexpr float MaxValue = 100;
    static constexpr int UpgradeCost = 100;

    static void Describe(engine::Type<AttributeVehicleBase>& type);

    /// Loads it and starts to follow the damage of its parts, once.
    void Init() override;
    void LoadData(const std::string& vehicleName);

    const char* AttributeName() const;
    int GetCurrLevel() const override { return currentLvl->Value(); }
    int GetUpgradeCost() const override { return UpgradeCost; }
    void UpgradeLevel() override;

    float GetCurrValue() const { return currentValue->Value(); }
    float GetMaxValue() const { return MaxValue; }
    float GetCurrModValue() const { return currentMod01; }
    bool HasDamage() const;

    /// Works out the modifier and the icon from the condition.
    void Calculate();
    void Damage(float value);
    /// These two also mend the parts.
    void RestoreHealth(float value);
    void RestoreHealthByPercent(float percent);
    /// Raises the event only with `updateState`.
    void SetCurrentHP(float health, bool updateState);
    /// These two leave the modifier and the icon as they are.
    void UpdateHealthState(float newHealth);
    void Add(float value) { UpdateHealthState(GetCurrValue() + value); }

    /// With the group, the condition before and after, and the maximum.
    engine::Event<AttributeTypeVehicle, float, float, float> CurrValueChanged;

    AttributeTypeVehicle GetAttributeType() const { return attributeType; }
    const std::vector<engine::Ref<QNVehiclePhysics::VehiclePart>>& VehiclePartsList() const { return vehiclePartsList; }
    /// Takes a part into the group, to be repaired with it.
    void AddPart(engine::Ref<QNVehiclePhysics::VehiclePart> part) { vehiclePartsList.push_back(part); }
    /// Back to the first level.
    void ResetLevel() { currentLvl->SetValue(1); }

private:
    AttributeTypeVehicle attributeType = AttributeTypeVehicle::None;
    /// Neither is saved until it has been loaded.
    std::shared_ptr<Halvenir::SmartProperty<int>> currentLvl = std::make_shared<Halvenir::SmartProperty<int>>(1);
    std::shared_ptr<Halvenir::SmartProperty<float>> currentValue =
        std::make_shared<Halvenir::SmartProperty<float>>(MaxValue);
    /// The performance and the condition as shares, as of the last calculation.
    float currentMod01 = 1;
    float currentProcHP01 = 1;
    float maxDebuff01 = 0.5f;
    std::vector<engine::Ref<QNVehiclePhysics::VehiclePart>> vehiclePartsList;

    /// Gives the condition before.
    float Store(float condition);
    void Change(float condition);
    void Announce(float previous);

    bool isInitialized = false;
};
