/*
 * Shows the health and the state of four car parts in the HUD. Both calls that change a lamp look
 * it up through IconOf, so the choice of lamp for an attribute is made in one place.
 */
#include "game/screens/hud/player_bar.h"

#include <stdexcept>

#include "engine/canvas/image.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/enums.h"

void PartIcon::Describe(engine::Type<PartIcon>& type) {
    type.Field("imageColor", &PartIcon::imageColor);
}

void PartIcon::SetColorImage(ColorType colorType) {
    // Skips a colour that is already set, so repeated calls cost no lookup.
    if (colorType == lastColorType) return;
    imageColor->SetColor(Globals::GetIconColor(colorType));
    lastColorType = colorType;
}

void PlayerBar::Describe(engine::Type<PlayerBar>& type) {
    type.Field("hpImage", &PlayerBar::hpImage);
    type.Field("partIconEngine", &PlayerBar::partIconEngine);
    type.Field("partIconHandling", &PlayerBar::partIconHandling);
    type.Field("partIconBumper", &PlayerBar::partIconBumper);
    type.Field("partIconBrakes", &PlayerBar::partIconBrakes);
}

void PlayerBar::HideAllIcons() {
    for (const auto& icon : {partIconEngine, partIconHandling, partIconBumper, partIconBrakes}) icon->SetActive(false);
}

void PlayerBar::SetActivePartIcon(bool state, AttributeTypeVehicle typeVehicle) {
    if (const auto icon = IconOf(typeVehicle)) icon->SetActive(state);
}

// Colouring a lamp also switches it on; SetActivePartIcon or HideAllIcons puts it out again.
void PlayerBar::SetColorPartIcon(AttributeTypeVehicle typeVehicle, ColorType colorType) {
    const auto icon = IconOf(typeVehicle);
    if (!icon) return;
    icon->SetActive(true);
    icon->SetColorImage(colorType);
}

void PlayerBar::SetFill(float value, float max) {
    // The fill is the share of the maximum: 30 of 120 gives 0.25.
    hpImage->SetFillAmount(engine::InverseLerp(0, max, value));
}

// Attributes without a lamp are listed by name instead of under a default, so a compiler can warn
// when a new enumerator is not handled. Only a value outside the list reaches the throw.
engine::Ref<PartIcon> PlayerBar::IconOf(AttributeTypeVehicle typeVehicle) const {
    switch (typeVehicle) {
        case AttributeTypeVehicle::Engine: return partIconEngine;
        case AttributeTypeVehicle::Steering: return partIconHandling;
        case AttributeTypeVehicle::Attack: return partIconBumper;
        case AttributeTypeVehicle::Brakes: return partIconBrakes;
        case AttributeTypeVehicle::None:
        case AttributeTypeVehicle::Structure:
        case AttributeTypeVehicle::Fuel: return nullptr;
    }
    throw std::out_of_range("typeVehicle");
}
