#pragma once

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

/// The group of parts whose damage an element shows. The numbers are those of `AttributeTypeVehicle`.
enum class PartCondition { None, ifEngineDmg, ifSteeringDmg, ifAttackDmg, ifBrakesDmg, ifStructureDmg };

/// Something on a screen that reacts to the condition of the player's car.
class AConditions : public engine::Component {
public:
    virtual void CheckConditionOnEnable() = 0;
    virtual void CheckConditionOnUpdate() = 0;
};

/// Shows its object exactly while a group of the present player's parts is damaged.
class ConditionElement : public AConditions {
public:
    static void Describe(engine::Type<ConditionElement>& type);

    void CheckConditionOnEnable() override { Check(conditionOnEnable); }
    void CheckConditionOnUpdate() override { Check(conditionOnUpdate); }
    void ActionSetActive(bool state) { Owner().SetActive(state); }

private:
    void Check(PartCondition condition);

    PartCondition conditionOnEnable = PartCondition::None;
    PartCondition conditionOnUpdate = PartCondition::None;
};

/// Has conditions checked when it is enabled, and others in every frame.
class ConditionManagerStandalone : public engine::Component {
public:
    static void Describe(engine::Type<ConditionManagerStandalone>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    std::vector<engine::Ref<AConditions>> conditionsOnEnable;
    std::vector<engine::Ref<AConditions>> conditionsOnUpdate;
};

/// Switches an image and a text between two colours.
class ChangeColorElement : public engine::Component {
public:
    static void Describe(engine::Type<ChangeColorElement>& type);

    /// Any number but 1 and 2 does nothing.
    void ChangeColorTo(int colorID);

private:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> text;
    engine::Color color1;
    engine::Color color2;
};
