#pragma once

#include "core/properties/smart_property.h"
#include "engine/content/assets.h"

namespace QNVehiclePhysics {
class Vehicle;
}

struct PlayerCarsRow {
    static void Describe(engine::Type<PlayerCarsRow>& type);

    engine::Ref<QNVehiclePhysics::Vehicle> carTemplate;
    bool unlocked = false;
    /// Whether a rewarded video unlocks it.
    bool unlockForRV = false;
};

/// The cars that the player can choose from. The choice is saved; unlocks are not.
class PlayerCarsSO : public engine::Asset {
public:
    static void Describe(engine::Type<PlayerCarsSO>& type);

    void LoadData();

    /// The first row when the saved choice lies outside the roster.
    int CurrentCarIndex() const;
    void SetCurrentCarIndex(int index) { currentCarIndex->SetValue(index); }
    /// Empty only when the roster is.
    engine::Ref<QNVehiclePhysics::Vehicle> GetCurrentVehTemplate() const;

    void SetUnlockCar(int index) { playerCars.at(index).unlocked = true; }
    bool IsUnlocked(int index) const { return playerCars.at(index).unlocked; }
    bool IsUnlockedForRV(int index) const { return playerCars.at(index).unlockForRV; }

private:
    /// Every start drives one of them, so a roster without cars, or a row without one, is refused.
    void OnLoaded() override;

    std::vector<PlayerCarsRow> playerCars;
    std::shared_ptr<Halvenir::SmartProperty<int>> currentCarIndex;
};
