/*
 * Keeps the condition of one group of car parts and turns it into a performance modifier, a HUD
 * icon and an event. `Init` binds the level and the condition to saved data and subscribes to the
 * parts. Damage reported by a part then runs through `Damage` and `Announce`, while repairs and
 * upgrades go through `Change`, which stores first and announces after. `Store` on its own only
 * writes the clamped value.
 */
#include "game/flow/progress/attribute_vehicle_base.h"

#include "data/data.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/boot/references_so.h"
#include "game/flow/boot/screen_hub.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/damage/vehicle_part.h"
#include "store/saturating.h"

using Halvenir::SmartProperty;

void AttributeVehicleBase::Describe(engine::Type<AttributeVehicleBase>& type) {
    type.Field("attributeType", &AttributeVehicleBase::attributeType);
    type.Field("maxDebuff01", &AttributeVehicleBase::maxDebuff01);
}

void AttributeVehicleBase::Init() {
    // The flag is set before any work, so a repeated call cannot subscribe twice and count each
    // hit double.
    if (std::exchange(isInitialized, true)) return;
    LoadData(GameManager::Instance->References()->PlayerCar()->VehicleName());
    // The structure's parts are listed only to be repaired.
    if (attributeType == AttributeTypeVehicle::Structure) return;
    // This runs once, so a part added later is repaired with the group but its damage is not
    // followed here.
    for (const auto& part : vehiclePartsList) {
        if (part->PartType() == attributeType) part->OnDamage.Add(this, &AttributeVehicleBase::Damage);
    }
}

const char* AttributeVehicleBase::AttributeName() const {
    static constexpr std::array Names{"None", "Engine", "Steering", "Attack", "Brakes", "Structure", "Fuel"};
    return Names.at(static_cast<std::size_t>(attributeType));
}

void AttributeVehicleBase::LoadData(const std::string& vehicleName) {
    if (attributeType == AttributeTypeVehicle::Fuel) {
        // Fuel gets fresh properties that are not tied to saved data, so each load starts it at
        // level 1 and full.
        currentLvl = std::make_shared<SmartProperty<int>>(1);
        currentValue = std::make_shared<SmartProperty<float>>(MaxValue);
        return;
    }
    const std::string stem = fmt::format("{}_{}_", vehicleName, AttributeName());
    // The level's key is the bare stem, such as "Buggy_Engine_", and the condition's is
    // "Buggy_Engine_currentValue". Existing saves depend on both forms.
    currentLvl = Core::Data()->GetProperty<int>(stem, 1);
    currentValue = Core::Data()->GetProperty<float>(stem + "currentValue", MaxValue);
    if (currentLvl->Value() < 0) currentLvl->SetValue(1);
}

bool AttributeVehicleBase::HasDamage() const {
    // Compared approximately, so that a rounding remainder after a repair does not count as
    // damage.
    return !engine::Approximately(GetCurrValue(), MaxValue);
}

void AttributeVehicleBase::Calculate() {
    const GlobalConfigSO& config = *GameManager::Instance->Config();
    // The thresholds depend on the level, so this must run again whenever the level changes. They
    // are compared with a share: a condition of 40 counts as 0.4.
    const float yellow = config.YellowIconThreshold(GetCurrLevel());
    const float red = config.RedIconThreshold(GetCurrLevel());
    IPartIcons& bar = *IScreenHub::Instance->PartIcons();

    currentProcHP01 = GetCurrValue() / MaxValue;
    if (currentProcHP01 < red) {
        currentMod01 = 1 - maxDebuff01;
        bar.SetColorPartIcon(attributeType, ColorType::Red);
    } else if (currentProcHP01 < yellow) {
        currentMod01 = engine::Lerp(maxDebuff01, 1, engine::InverseLerp(red, yellow, currentProcHP01));
        bar.SetColorPartIcon(attributeType, ColorType::Yellow);
    } else {
        currentMod01 = 1;
        bar.SetActivePartIcon(false, attributeType);
    }
}

float AttributeVehicleBase::Store(float condition) {
    const float previous = GetCurrValue();
    // The old value has to be read before this write, since the event reports both.
    currentValue->SetValue(engine::Clamp(condition, 0, MaxValue));
    return previous;
}

void AttributeVehicleBase::Change(float condition) {
    Announce(Store(condition));
}

void AttributeVehicleBase::Announce(float previous) {
    // Comes before the event, so that listeners already find the new modifier and icon.
    Calculate();
    CurrValueChanged.Raise(attributeType, previous, GetCurrValue(), MaxValue);
}

void AttributeVehicleBase::Damage(float value) {
    if (value <= 0) return;
    // It goes to disk with the next save, since a sync for every part would stall the frame of a crash.
    const float previous =
        std::exchange(currentValue->MutableValue(), engine::Clamp(GetCurrValue() - value, 0, MaxValue));
    Announce(previous);
}

void AttributeVehicleBase::RestoreHealth(float value) {
    for (const auto& part : vehiclePartsList) part->RestoreHp(value);
    Change(GetCurrValue() + value);
}

void AttributeVehicleBase::RestoreHealthByPercent(float percent) {
    for (const auto& part : vehiclePartsList) part->RestoreHPbyPercent(percent);
    // The percentage is a share: 0.25 adds 25 points to the group. The parts keep their own health
    // and are mended separately above.
    Change(GetCurrValue() + percent * MaxValue);
}

void AttributeVehicleBase::SetCurrentHP(float health, bool updateState) {
    // Loading must come first, because it replaces the property and would discard a value set
    // before it.
    Init();
    if (updateState) return Change(health);
    Store(health);
    Calculate();
}

void AttributeVehicleBase::UpdateHealthState(float newHealth) {
    const float previous = Store(newHealth);
    CurrValueChanged.Raise(attributeType, previous, GetCurrValue(), MaxValue);
}

void AttributeVehicleBase::UpgradeLevel() {
    currentLvl->SetValue(MurelStore::SaturatingAdd(GetCurrLevel(), 1));
    // A share of 0.6 is written back as 60. Going through `Change` also works out the icon with
    // the new level's thresholds.
    Change(currentProcHP01 * MaxValue);
}
