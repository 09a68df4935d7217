#pragma once

#include "engine/reflection/type.h"
#include "engine/runtime/event.h"
#include "game/flow/enums.h"

namespace QNVehiclePhysics {
class Vehicle;
}

/// Something with a level that can be bought. It lives inside its owner's component; others keep a `Ref` to it.
class IAttribute : public engine::Tracked {
public:
    virtual void Init() = 0;
    virtual int GetCurrLevel() const = 0;
    virtual int GetUpgradeCost() const = 0;
    /// The caller takes the payment.
    virtual void UpgradeLevel() = 0;
};

struct AttributeBasicLevel {
    static void Describe(engine::Type<AttributeBasicLevel>& type);

    float maxValue = 0;
    /// The price of reaching this level.
    int cost = 0;
};

/// The tank, the health or the gold multiplier: a saved level that gives a maximum, and a value that is never saved.
class AttributeBasic : public IAttribute {
public:
    static void Describe(engine::Type<AttributeBasic>& type);

    void Init() override { LoadData(); }
    /// Makes it that car's, whose name goes into its saved key.
    void Init(engine::Ref<QNVehiclePhysics::Vehicle> car);
    void LoadData();
    void SaveData() const;

    const char* AttributeName() const;
    int GetCurrLevel() const override { return currentLvl; }
    int GetMaxLvl() const { return static_cast<int>(levelsList.size()); }
    bool IsMaxLvl() const { return currentLvl == GetMaxLvl(); }
    /// Both are 0 at the top level.
    int GetUpgradeCost() const override;
    int GetCurrentLevelCost() const;
    bool IsUpgradeBuyAvailable() const;
    /// Takes the price if the player has it. The next level reaches the disk in the same write, so that no kill can
    /// come between the two; the caller goes on to `UpgradeLevel`.
    bool PayForUpgrade();
    /// Also fills the value, and puts the level on disk.
    void UpgradeLevel() override;
    void ResetCurrLevel();

    float GetCurrValue() const { return currentValue; }
    float GetCurrMaxValue() const;
    void AddValue(float value) { SetNewCurrValue(currentValue + value); }
    void SetNewCurrValue(float value);
    /// Fills the value without an event.
    void ResetCurrValue() { currentValue = GetCurrMaxValue(); }

    /// With the new level and the price of the one after it. The value has not been filled yet.
    engine::Event<int, float> LevelChanged;
    engine::Event<float> ValueChanged;

    AttributeType GetAttributeType() const { return attributeType; }
    bool ResetOnStart() const { return resetOnStart; }
    const std::vector<AttributeBasicLevel>& LevelsList() const { return levelsList; }

private:
    std::string StorageKey() const;

    AttributeType attributeType = AttributeType::Fuel;
    /// Whether the value starts full.
    bool resetOnStart = false;
    std::vector<AttributeBasicLevel> levelsList;

    int currentLvl = 1;
    float currentValue = 1;
    /// Empty for an attribute of the whole game.
    std::optional<std::string> vehicleName;
};
