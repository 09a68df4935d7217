#pragma once

#include "engine/scene/component.h"
#include "game/flow/progress/attribute_basic.h"

/// Carries the attributes of the car on its object, or else those of the whole game.
class AttributeHolder : public engine::Component {
public:
    static void Describe(engine::Type<AttributeHolder>& type);

    /// Empty when it has none of that type. The calls below throw then.
    engine::Ref<AttributeBasic> GetAttribute(AttributeType attributeType);

    void AddFuel(float value) { GetAttribute(AttributeType::Fuel)->AddValue(value); }
    /// Also redraws the health bar.
    void AddHealth(float value);
    float GetFuelValue() { return GetAttribute(AttributeType::Fuel)->GetCurrValue(); }
    float GetFuelMaxValue() { return GetAttribute(AttributeType::Fuel)->GetCurrMaxValue(); }
    float GetHealthValue() { return GetAttribute(AttributeType::Health)->GetCurrValue(); }
    float GetHealthMaxValue() { return GetAttribute(AttributeType::Health)->GetCurrMaxValue(); }

private:
    void OnCreate() override;
    void OnDisable() override;

    std::vector<AttributeBasic> attributesList;
};
