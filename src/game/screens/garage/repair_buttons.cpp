/*
 * Shows the condition of car parts, sells their repair, and offers separate buttons that repair
 * for free. PartButton is bound by Initialize to a config and one attribute; a press charges the
 * store, restores the attribute and redraws through PartSlider and the colour indicator. Without
 * an attribute its later calls return early. FreeRepairButton sets up the label and the click, and
 * its subclasses supply the name and hand the repair to the HUD manager, with no store involved.
 */
#include "game/screens/garage/repair_buttons.h"

#include "core/core.h"
#include "engine/canvas/controls/control.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "engine/math/scalar.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/progress/parts.h"
#include "game/screens/garage/pit_stop_config.h"
#include "game/screens/hub/hud_manager.h"
#include "game/screens/widgets/number_text.h"
#include "game/screens/widgets/ui_effect_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "store/store.h"

namespace Levels::UI {
namespace {

// A whole of about zero yields 0, so a bar without any range is drawn empty instead of dividing by
// zero.
float Share(float part, float whole) {
    return engine::Approximately(whole, 0) ? 0 : part / whole;
}

// Moves only the horizontal anchors; the vertical ones are read back and kept.
void SpanAcross(engine::Rectangle& rectangle, float left, float right) {
    rectangle.SetAnchors({left, rectangle.AnchorMin().y}, {right, rectangle.AnchorMax().y});
}

}  // namespace

void PartSlider::Describe(engine::Type<PartSlider>& type) {
    type.Field("workingArea", &PartSlider::workingArea);
    type.Field("upgradeArea", &PartSlider::upgradeArea);
    type.Field("valueIndicator", &PartSlider::valueIndicator);
    type.Field("upgradeIndicator", &PartSlider::upgradeIndicator);
    type.Field("workingRange", &PartSlider::workingRange);
    type.Field("upgradeRange", &PartSlider::upgradeRange);
    type.Field("health", &PartSlider::health);
}

void PartSlider::SetWorkingRange(float value) {
    workingRange = value;
    Recalculate();
}

void PartSlider::SetUpgradeRange(float value) {
    upgradeRange = value;
    Recalculate();
}

// The field keeps the raw value and the clamp is applied on reading. A health of 80 reads as 50
// under a range of 50, and as 80 again once the range grows to 100, so the setters can be called
// in either order.
float PartSlider::Health() const {
    return engine::Clamp(health, 0, workingRange);
}

void PartSlider::SetHealth(float value) {
    health = value;
    Recalculate();
}

// With a working range of 100 and an upgrade range of 25 the split lies at 0.8: the working area
// ends there and the upgrade area begins. The outer edges keep their anchors.
void PartSlider::Recalculate() {
    const float split = Share(workingRange, workingRange + upgradeRange);
    SpanAcross(*workingArea, workingArea->AnchorMin().x, split);
    SpanAcross(*upgradeArea, split, upgradeArea->AnchorMax().x);
    // Both anchors fall on the split, so the marker sits on the border; it is switched off when
    // there is no upgrade range to mark.
    SpanAcross(*engine::Rectangle::Of(upgradeIndicator->Owner()), split, split);
    upgradeIndicator->SetEnabled(!engine::Approximately(upgradeRange, 0));
    // Health is measured against the working range alone, not the whole bar: 50 of 100 gives 0.5
    // wherever the split lies.
    SpanAcross(*valueIndicator, valueIndicator->AnchorMin().x, Share(Health(), workingRange));
}

void PartButton::Describe(engine::Type<PartButton>& type) {
    type.Field("partType", &PartButton::partType);
    type.Field("inGarage", &PartButton::inGarage);
    type.Field("onlyShowIfDamaged", &PartButton::onlyShowIfDamaged);
    type.Field("nameLabel", &PartButton::nameLabel);
    type.Field("slider", &PartButton::slider);
    type.Field("priceLabel", &PartButton::priceLabel);
    type.Field("image", &PartButton::image);
    type.Field("button", &PartButton::button);
    type.Field("colorThresholds", &PartButton::colorThresholds);
    type.Field("globalConfig", &PartButton::globalConfig);
    type.Field("partIconPos", &PartButton::partIconPos);
    type.Method("OnRepairPressed", &PartButton::OnRepairPressed);
}

// Binds the button to the attribute of its part type and draws it for the first time. The
// attribute is bound before the early return for a sound part, so a later UpdatePresentation can
// still bring the hidden button back.
void PartButton::Initialize(std::shared_ptr<Config::PitStopConfig> pitStopConfig, Parts& parts) {
    config = std::move(pitStopConfig);
    attribute = parts.GetAttribute(partType);
    if (!attribute) return;
    if (nameLabel) nameLabel->SetText(attribute->AttributeName());
    const bool isDamaged = attribute->HasDamage();
    if (button) button->Owner().SetActive(isDamaged);
    if (onlyShowIfDamaged) Owner().SetActive(isDamaged);
    // A hidden button of a sound part is left as it was, bar and price too.
    if (onlyShowIfDamaged && !isDamaged) return;

    if (slider) {
        slider->SetWorkingRange(attribute->GetMaxValue());
        slider->SetHealth(attribute->GetCurrValue());
    }
    if (priceLabel) priceLabel->SetText(NumberText::Grouped(config->GetPrice(inGarage)));
    vehicle = partType == AttributeTypeVehicle::Structure ? parts.Vehicle() : nullptr;
    SetDamageColorIndicator();
}

// Sells one repair step. The price is worked out when pressed, and a price of 41.25 takes 41 from
// the balance.
void PartButton::OnRepairPressed() {
    if (!attribute) return;
    // The price is shown rounded, but charged truncated.
    const int charge = engine::ToInt(config->GetPrice(inGarage));
    // Payment comes first: if the store refuses it, neither the part nor the car changes, and only
    // the redraw below still runs.
    if (Core::Store()->TryReduceCurrency(config->RepairCurrency(), charge)) {
        // Must come before the car's health is set, which is worked out from the restored value: a
        // structure at 60 of 100 puts a car with a top of 500 at 300.
        attribute->RestoreHealth(config->GetRepair(inGarage));
        // The structure counts in hundredths of the car's health, whose top grows with its upgrades.
        if (vehicle) vehicle->SetHP(vehicle->GetMaxHP() * attribute->GetCurrValue() / attribute->GetMaxValue());
        PlayEffects();
    }
    UpdatePresentation();
}

// Redraws what a repair can change: bar, visibility and colour. The name and the price stay as
// Initialize wrote them.
void PartButton::UpdatePresentation() {
    if (!attribute) return;
    if (slider) {
        slider->SetWorkingRange(attribute->GetMaxValue());
        slider->SetHealth(attribute->GetCurrValue());
    }
    if (button) button->Owner().SetActive(attribute->HasDamage());
    if (onlyShowIfDamaged) Owner().SetActive(attribute->HasDamage());
    SetDamageColorIndicator();
}

void PartButton::SetDamageColorIndicator() {
    if (!attribute || !image || !globalConfig) return;
    const float ratio = attribute->GetCurrValue() / attribute->GetMaxValue();
    const int level = attribute->GetCurrLevel();
    // The thresholds depend on the part's level and are compared strictly. With red at 0.3 and
    // yellow at 0.6, a ratio of 0.2 is red, 0.5 is yellow, and exactly 0.6 gets the third colour.
    const bool isRed = ratio < globalConfig->RedIconThreshold(level);
    const bool isYellow = ratio < globalConfig->YellowIconThreshold(level);
    // Red is tested first, because a ratio below it is normally below yellow as well. The list
    // needs an entry for each index used here, since at() throws past the end.
    image->SetColor(colorThresholds.at(isRed ? 0 : isYellow ? 1 : 2));

    const auto balance = static_cast<float>(Core::Store()->GetCurrencyCount(config->RepairCurrency()));
    // The repair can be pressed only when the part is below its maximum and the balance covers the
    // price.
    if (button) button->SetInteractable(ratio < 1 && config->GetPrice(inGarage) <= balance);
}

void PartButton::PlayEffects() const {
    // The coin is decoration: without an effect manager the repair still counts.
    if (const auto effects = UIEffectManager::Instance) effects->AddCurrencyEffect_Up(partIconPos->Position(), 1);
}

}  // namespace Levels::UI

void FreeRepairButton::Describe(engine::Type<FreeRepairButton>& type) {
    type.Field("button", &FreeRepairButton::button);
    type.Field("textName", &FreeRepairButton::textName).Attribute(engine::Required{});
    type.Field("textCost", &FreeRepairButton::textCost).Attribute(engine::Required{});
}

// NameOfRepair is virtual, and by the time this runs the object is fully built, so the subclass
// answers; a call from the base constructor would not reach it.
void FreeRepairButton::OnCreate() {
    textName->SetText(std::string(GlobalString::Repair) + NameOfRepair());
    if (!button) button = Get<engine::Button>();
    // The pointer names a pure virtual method, so a click lands in the Repair of the subclass.
    button->Clicked.Add(this, &FreeRepairButton::Repair);
}

void FreeRepairButton::OnEnable() {
    textCost->SetText("0 $");
}

void ButtonRepair::Describe(engine::Type<ButtonRepair>& type) {
    type.Base<FreeRepairButton>();
    type.Field("repairPartType", &ButtonRepair::repairPartType);
}

// Passes its own kind of part on; the HUD manager does the repair.
void ButtonRepair::Repair() {
    HUDManager::Instance->Repair(repairPartType, 1);
}

const char* ButtonRepair::NameOfRepair() const {
    return GlobalString::GetNameOfPart(repairPartType);
}

// Adds no field of its own, since a repair of the whole car leaves nothing to choose.
void ButtonRepairAll::Describe(engine::Type<ButtonRepairAll>& type) {
    type.Base<FreeRepairButton>();
}

void ButtonRepairAll::Repair() {
    HUDManager::Instance->RepairAll();
}
