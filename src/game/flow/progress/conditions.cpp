/*
 * Shows or hides screen elements according to the damage of the player's car, and recolours others
 * on request. A manager calls its elements when it is enabled and in each frame. Each element
 * finds its group through the level, the player and the player's `Parts`, then sets its object
 * active by `HasDamage`.
 */
#include "game/flow/progress/conditions.h"

#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/parts.h"
#include "game/vehicles/car/vehicle.h"

void ConditionElement::Describe(engine::Type<ConditionElement>& type) {
    type.Base<AConditions>();
    type.Field("conditionOnEnable", &ConditionElement::conditionOnEnable);
    type.Field("conditionOnUpdate", &ConditionElement::conditionOnUpdate);
}

void ConditionElement::Check(PartCondition condition) {
    // `None` switches a check off, so an element can take part in just one of the two occasions.
    if (condition == PartCondition::None) return;
    if (condition < PartCondition::None || condition > PartCondition::ifStructureDmg)
        throw std::out_of_range("condition");

    const auto level = Managers::LevelManager::Instance;
    const auto parts = level && level->GetPlayer() ? level->GetPlayer()->Get<Parts>() : nullptr;
    const auto attribute = parts ? parts->GetAttribute(static_cast<AttributeTypeVehicle>(condition)) : nullptr;
    // While the level, the player, the parts or the group is missing, the object stays as it was,
    // neither shown nor hidden.
    if (attribute) ActionSetActive(attribute->HasDamage());
}

void ConditionManagerStandalone::Describe(engine::Type<ConditionManagerStandalone>& type) {
    type.Field("conditionsOnEnable", &ConditionManagerStandalone::conditionsOnEnable);
    type.Field("conditionsOnUpdate", &ConditionManagerStandalone::conditionsOnUpdate);
}

void ConditionManagerStandalone::OnEnable() {
    for (const auto& condition : conditionsOnEnable) condition->CheckConditionOnEnable();
}

void ConditionManagerStandalone::OnDisable() {
    for (const auto& condition : conditionsOnEnable) {
        // Hides the elements of the enable list until the next check. Those that are only in the
        // update list keep their state.
        if (condition) condition->Owner().SetActive(false);
    }
}

void ConditionManagerStandalone::OnFrame() {
    // The manager makes the call, so an element that has hidden its own object is still checked
    // and can show again.
    for (const auto& condition : conditionsOnUpdate) condition->CheckConditionOnUpdate();
}

void ChangeColorElement::Describe(engine::Type<ChangeColorElement>& type) {
    type.Method("ChangeColorTo", &ChangeColorElement::ChangeColorTo);
    type.Field("image", &ChangeColorElement::image);
    type.Field("text", &ChangeColorElement::text);
    type.Field("color1", &ChangeColorElement::color1);
    type.Field("color2", &ChangeColorElement::color2);
}

void ChangeColorElement::ChangeColorTo(int colorID) {
    if (colorID != 1 && colorID != 2) return;
    const engine::Color& color = colorID == 1 ? color1 : color2;
    if (image) image->SetColor(color);
    if (text) text->SetColor(color);
}
