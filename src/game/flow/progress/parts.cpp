/*
 * Hands the parts of the player's car to the attributes of their groups, once, and then answers
 * questions about damage and modifiers through those attributes.
 */
#include "game/flow/progress/parts.h"

#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/damage/vehicle_part.h"

void Parts::Describe(engine::Type<Parts>& type) {
    type.Field("vehicle", &Parts::vehicle);
    type.Field("attributesList", &Parts::attributesList);
}

void Parts::Init() {
    // The flag is set before the work, so a repeated call returns at once, and it is set for a bot
    // too.
    if (std::exchange(isInitialized, true)) return;
    if (!vehicle) vehicle = Get<QNVehiclePhysics::Vehicle>();
    if (!vehicle->IsPlayer()) return;

    for (const auto& part : vehicle->PartsList()) {
        // A part without a group counts towards the structure. One whose group has no attribute in
        // the list is left out.
        const bool hasGroup = part->PartType() != AttributeTypeVehicle::None;
        const auto attribute = GetAttribute(hasGroup ? part->PartType() : AttributeTypeVehicle::Structure);
        if (attribute) attribute->AddPart(part);
    }
    // Runs after the loop above, so every attribute has its full set of parts by then.
    for (AttributeVehicleBase& attribute : attributesList) attribute.Init();
}

// Refers to the element inside the list, not to a copy, so changes through it stick.
engine::Ref<AttributeVehicleBase> Parts::GetAttribute(AttributeTypeVehicle type) {
    const auto found = std::ranges::find(attributesList, type, &AttributeVehicleBase::GetAttributeType);
    return found == attributesList.end() ? nullptr : &*found;
}

float Parts::GetAttributeModifier(AttributeTypeVehicle type) {
    const auto attribute = GetAttribute(type);
    return attribute && vehicle && vehicle->IsPlayer() ? attribute->GetCurrModValue() : 1;
}

bool Parts::HasDamage() {
    const auto structure = GetAttribute(AttributeTypeVehicle::Structure);
    return structure && structure->HasDamage();
}

// Resets the attack group along with the engine.
void Parts::ResetEngineLevel() {
    for (const auto group : {AttributeTypeVehicle::Engine, AttributeTypeVehicle::Attack}) {
        if (const auto attribute = GetAttribute(group)) attribute->ResetLevel();
    }
}
