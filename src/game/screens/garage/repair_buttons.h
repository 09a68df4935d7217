#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "game/flow/enums.h"

namespace engine {
class Button;
class Image;
class Rectangle;
class Text;
}  // namespace engine

namespace Config {
class PitStopConfig;
}

namespace QNVehiclePhysics {
class Vehicle;
}

class AttributeVehicleBase;
class GlobalConfigSO;
class Parts;

namespace Levels::UI {

/// A bar that is split into a part's range, which its health fills, and the range that an upgrade would add.
class PartSlider final : public engine::Component {
public:
    static void Describe(engine::Type<PartSlider>& type);

    float WorkingRange() const { return workingRange; }
    void SetWorkingRange(float value);
    float UpgradeRange() const { return upgradeRange; }
    void SetUpgradeRange(float value);
    /// Within the working range.
    float Health() const;
    void SetHealth(float value);

private:
    void Recalculate();

    engine::Ref<engine::Rectangle> workingArea;
    engine::Ref<engine::Rectangle> upgradeArea;
    engine::Ref<engine::Rectangle> valueIndicator;
    engine::Ref<engine::Image> upgradeIndicator;
    float workingRange = 0;
    float upgradeRange = 0;
    float health = 0;
};

/// Shows the condition of one group of the player's parts, and sells its repair.
class PartButton final : public engine::Component {
public:
    static void Describe(engine::Type<PartButton>& type);

    AttributeTypeVehicle PartType() const { return partType; }

    /// A car without such a group leaves it unbound, and then it does nothing.
    void Initialize(std::shared_ptr<Config::PitStopConfig> pitStopConfig, Parts& parts);
    void OnRepairPressed();
    void UpdatePresentation();
    void Refresh() { UpdatePresentation(); }
    void SetDamageColorIndicator();
    /// Sends a coin up from the icon.
    void PlayEffects() const;

private:
    AttributeTypeVehicle partType = AttributeTypeVehicle::None;
    bool inGarage = false;
    bool onlyShowIfDamaged = false;
    /// These five may be left out.
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<PartSlider> slider;
    engine::Ref<engine::Text> priceLabel;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> button;
    /// Below the red threshold, below the yellow one, and otherwise.
    std::vector<engine::Color> colorThresholds;
    std::shared_ptr<GlobalConfigSO> globalConfig;
    engine::Ref<engine::Object> partIconPos;

    engine::Ref<AttributeVehicleBase> attribute;
    /// Only for the structure, whose repair heals the car.
    engine::Ref<QNVehiclePhysics::Vehicle> vehicle;
    std::shared_ptr<Config::PitStopConfig> config;
};

}  // namespace Levels::UI

/// A button that repairs the player's car for nothing.
class FreeRepairButton : public engine::Component {
public:
    static void Describe(engine::Type<FreeRepairButton>& type);

    virtual void Repair() = 0;

protected:
    virtual const char* NameOfRepair() const = 0;

private:
    void OnCreate() override;
    void OnEnable() override;

    /// That of its own object, when left out.
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Text> textCost;
};

/// Straightens the panels of one kind.
class ButtonRepair final : public FreeRepairButton {
public:
    static void Describe(engine::Type<ButtonRepair>& type);

    void Repair() override;

private:
    const char* NameOfRepair() const override;

    PartType repairPartType = PartType::Body;
};

/// Repairs the whole car.
class ButtonRepairAll final : public FreeRepairButton {
public:
    static void Describe(engine::Type<ButtonRepairAll>& type);

    void Repair() override;

private:
    const char* NameOfRepair() const override { return "All"; }
};
