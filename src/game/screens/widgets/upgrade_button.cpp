/*
 * Draws an attribute's level as a row of marks, sells its next level from a button, and plays a
 * scale punch on an object. The selling button keeps a reference to an attribute of a car; drawing
 * and pressing both go through a check that binds it from the level manager's player when the
 * reference is empty. A press that is acted on ends by redrawing the button and raising an event.
 */
#include "game/screens/widgets/upgrade_button.h"

#include <fmt/format.h>

#include "engine/animation/tween.h"
#include "engine/canvas/controls/control.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/math/scalar.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/references_so.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/vehicles/car/vehicle.h"

void ProgressLevelsUI::Describe(engine::Type<ProgressLevelsUI>& type) {
    type.Field("activeElements", &ProgressLevelsUI::activeElements);
}

void ProgressLevelsUI::SetLevel(int newLevel) {
    // With five marks, a request for 7 becomes 5 and lights them all, and a request for -1 becomes
    // 0 and lights none. With no marks the level stays 0.
    currentLevel = engine::Clamp(newLevel, 0, MaxLevel());
    for (int mark = 0; mark < MaxLevel(); ++mark) activeElements[mark]->SetEnabled(mark < currentLevel);
}

namespace Levels::UI {

void UpgradeButton::Describe(engine::Type<UpgradeButton>& type) {
    type.Field("partType", &UpgradeButton::partType);
    type.Field("progress", &UpgradeButton::progress);
    type.Field("priceLabel", &UpgradeButton::priceLabel);
    type.Field("nameLabel", &UpgradeButton::nameLabel);
    type.Field("button", &UpgradeButton::button);
    type.Method("OnUpgradePressed", &UpgradeButton::OnUpgradePressed);
}

void UpgradeButton::Initialize(engine::Ref<QNVehiclePhysics::Vehicle> vehicle) {
    Bind(*vehicle);
    if (nameLabel) nameLabel->SetText(attribute->AttributeName());
    UpdateVisuals();
}

void UpgradeButton::UpdateVisuals() {
    if (!EnsureBound()) return;
    progress->SetLevel(attribute->GetCurrLevel());
    // At the highest level the label reads Max, and no cost is asked for.
    if (priceLabel) priceLabel->SetText(attribute->IsMaxLvl() ? "Max" : fmt::to_string(attribute->GetUpgradeCost()));
    button->SetInteractable(attribute->IsUpgradeBuyAvailable());
}

void UpgradeButton::OnUpgradePressed() {
    if (!EnsureBound() || attribute->IsMaxLvl()) return;
    // The level rises only when the payment succeeds. The redraw and the event follow either way,
    // so a refused press also refreshes what is shown.
    if (attribute->PayForUpgrade()) attribute->UpgradeLevel();
    UpdateVisuals();
    Pressed.Raise();
}

bool UpgradeButton::EnsureBound() {
    const auto level = Managers::LevelManager::Instance;
    // Either the manager or its player may be absent; the attribute then stays empty, and the
    // callers return before using it.
    if (!attribute && level && level->GetPlayer()) Bind(*level->GetPlayer());
    return static_cast<bool>(attribute);
}

void UpgradeButton::Bind(QNVehiclePhysics::Vehicle& vehicle) {
    attribute = vehicle.AttHolder()->GetAttribute(partType);
    // As on the main screen, the levels of every car are saved under the default car's name.
    attribute->Init(GameManager::Instance->References()->PlayerCar());
}

}  // namespace Levels::UI

void UIEventsElement::Describe(engine::Type<UIEventsElement>& type) {
    type.Field("transform", &UIEventsElement::transform);
    type.Field("punchScale", &UIEventsElement::punchScale);
    type.Field("duration", &UIEventsElement::duration);
    type.Field("vibration", &UIEventsElement::vibration);
    type.Field("elasticity", &UIEventsElement::elasticity);
    type.Method("PunchScaleAnimation", &UIEventsElement::PunchScaleAnimation);
}

void UIEventsElement::PunchScaleAnimation() {
    // A punch on top of another would take a swollen scale for the rest.
    if (!punch.IsRunning()) punch = engine::Tween::PunchScale(*transform, punchScale, duration, vibration, elasticity);
}
