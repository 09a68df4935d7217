/*
 * Implements the attributes of a car or of the whole game, and the component that holds them. Only
 * the level is stored, under a key built from the car's name and the attribute's. The maximum
 * comes from `levelsList`, and the current value lives in memory. Levels count from 1 but the list
 * from 0, which explains the index shifts below. A purchase takes two calls in order:
 * `PayForUpgrade`, then `UpgradeLevel`.
 */
#include "game/flow/progress/attribute_basic.h"

#include "engine/platform/key_value_store.h"
#include "game/flow/boot/screen_hub.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/flow/progress/stored_progress.h"
#include "game/vehicles/car/vehicle.h"
#include "store/store.h"

void AttributeBasicLevel::Describe(engine::Type<AttributeBasicLevel>& type) {
    type.Field("maxValue", &AttributeBasicLevel::maxValue);
    type.Field("cost", &AttributeBasicLevel::cost);
}

void AttributeBasic::Describe(engine::Type<AttributeBasic>& type) {
    type.Field("attributeType", &AttributeBasic::attributeType);
    type.Field("resetOnStart", &AttributeBasic::resetOnStart);
    type.Field("levelsList", &AttributeBasic::levelsList);
}

void AttributeBasic::Init(engine::Ref<QNVehiclePhysics::Vehicle> car) {
    // The name must be set before `LoadData`, which puts it in the key. A null car leaves it empty
    // and so selects the global key.
    vehicleName = car ? std::optional(car->VehicleName()) : std::nullopt;
    LoadData();
}

const char* AttributeBasic::AttributeName() const {
    // The order must match the numbers of `AttributeType`. These texts are part of the saved keys,
    // so changing one loses the levels stored under it.
    static constexpr std::array Names{"Fuel", "Health", "GoldMult"};
    return Names.at(static_cast<std::size_t>(attributeType));
}

std::string AttributeBasic::StorageKey() const {
    if (vehicleName) return fmt::format("user car {} {} currentLvl", *vehicleName, AttributeName());
    return fmt::format("user global {} currentLvl", AttributeName());
}

void AttributeBasic::LoadData() {
    currentLvl = StoredProgress::Read(StorageKey(), 1, 1, GetMaxLvl());
}

void AttributeBasic::SaveData() const {
    StoredProgress::Write(StorageKey(), currentLvl);
    engine::KeyValueStore::Flush();
}

float AttributeBasic::GetCurrMaxValue() const {
    return levelsList.at(currentLvl - 1).maxValue;
}

int AttributeBasic::GetUpgradeCost() const {
    // The entry at `currentLvl` is the next level's: at level 2 it reads index 2, the price of
    // level 3. At the top that index would be past the end.
    return IsMaxLvl() ? 0 : levelsList.at(currentLvl).cost;
}

int AttributeBasic::GetCurrentLevelCost() const {
    return IsMaxLvl() ? 0 : levelsList.at(currentLvl - 1).cost;
}

bool AttributeBasic::IsUpgradeBuyAvailable() const {
    // The top level is ruled out first, since its price of 0 would pass the comparison.
    return !IsMaxLvl() && Core::Store()->GetCurrencyCount() >= GetUpgradeCost();
}

bool AttributeBasic::PayForUpgrade() {
    if (!IsUpgradeBuyAvailable()) return false;
    // Only the stored level goes up here. `currentLvl` stays, so the price below is still the
    // right one and `SaveData` can put the old level back if the charge is refused.
    StoredProgress::Write(StorageKey(), currentLvl + 1);
    if (Core::Store()->TryReduceCurrency(GetUpgradeCost())) return true;
    SaveData();
    return false;
}

void AttributeBasic::UpgradeLevel() {
    if (IsMaxLvl()) return;
    ++currentLvl;
    // It has been paid for, so it is saved before any listener can fail.
    SaveData();
    LevelChanged.Raise(currentLvl, static_cast<float>(GetUpgradeCost()));
    ResetCurrValue();
}

void AttributeBasic::ResetCurrLevel() {
    ResetCurrValue();
    currentLvl = 1;
    SaveData();
}

void AttributeBasic::SetNewCurrValue(float value) {
    // The event is raised even when clamping leaves the value as it was.
    currentValue = engine::Clamp(value, 0, GetCurrMaxValue());
    ValueChanged.Raise(currentValue);
}

void AttributeHolder::Describe(engine::Type<AttributeHolder>& type) {
    type.Attribute(engine::HookOrder{-10});
    type.Field("attributesList", &AttributeHolder::attributesList);
}

void AttributeHolder::OnCreate() {
    for (AttributeBasic& attribute : attributesList) {
        attribute.Init(Get<QNVehiclePhysics::Vehicle>());
        if (attribute.ResetOnStart()) attribute.ResetCurrValue();
    }
}

void AttributeHolder::OnDisable() {
    for (const AttributeBasic& attribute : attributesList) attribute.SaveData();
}

engine::Ref<AttributeBasic> AttributeHolder::GetAttribute(AttributeType attributeType) {
    const auto found = std::ranges::find(attributesList, attributeType, &AttributeBasic::GetAttributeType);
    // The result refers to the element in the list itself, so changes made through it are the
    // holder's own.
    return found == attributesList.end() ? nullptr : &*found;
}

void AttributeHolder::AddHealth(float value) {
    GetAttribute(AttributeType::Health)->AddValue(value);
    if (IScreenHub::Instance) IScreenHub::Instance->UpdateHp();
}
