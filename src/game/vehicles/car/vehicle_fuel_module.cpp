/*
 * Charges the tank, which is the Fuel attribute of parts, in fixed amounts while the car drives.
 * Each frame UpdateFuel takes what is due, tests for an empty tank and reports the level through
 * FuelChanged. A change of lane is charged at once by OnChangeLine, but the empty tank is noticed
 * only by the next UpdateFuel.
 */
#include "game/vehicles/car/vehicle_fuel_module.h"

#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/level/level_config_so.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/vehicles/car/input_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "game/vehicles/path/routix_source.h"

using Managers::LevelManager;

void VehicleFuelModule::Describe(engine::Type<VehicleFuelModule>& type) {
    type.Field("veh", &VehicleFuelModule::veh);
    type.Field("parts", &VehicleFuelModule::parts);
}

AttributeBasic& VehicleFuelModule::Tank() const {
    return *parts->GetAttribute(AttributeType::Fuel);
}

void VehicleFuelModule::OnFirstFrame() {
    ShowFuel();
    if (InputManager::Instance) InputManager::Instance->OnChangeLine.Add(this, &VehicleFuelModule::OnChangeLine);
}

void VehicleFuelModule::OnChangeLine() {
    Tank().AddValue(-GameManager::Instance->Config()->SwitchTrackCost());
    LevelManager::Instance->UpdateCounter_Fuel();
    ShowFuel();
}

void VehicleFuelModule::UpdateFuel() {
    if (!veh->IsDriving()) return;
    const LevelConfigSO& level = *LevelManager::Instance->Config();
    if (level.TimeMode()) {
        timer += engine::Time::Delta();
        if (timer > level.TickEvery()) {
            // Subtracting the tick keeps the remainder: 1.05 s with a tick of 1 s carries 0.05
            // over.
            timer -= level.TickEvery();
            Tank().AddValue(-level.FuelLostEveryTick());
        }
    } else {
        const float distance = veh->Spline()->GetDistOnPath();
        // On a path of 1000, going from 990 to 5 is a drop of 985, more than half, and so a new
        // lap. Rolling back a little is not.
        const bool hasStartedNewLap = lastCheckDist - distance > veh->Spline()->RoutixSource()->Path().Length() / 2;
        if (hasStartedNewLap) lastCheckDist = 0;
        if (distance - lastCheckDist >= level.FuelUpdateEveryDistance()) {
            // The first mark of a lap is free. With a stretch of 50, reaching 50 only sets the
            // mark, and the first charge falls at 100.
            if (lastCheckDist == 0) {
                lastCheckDist = distance;
                return;
            }
            Tank().AddValue(-level.FuelLostEveryDist());
            lastCheckDist += level.FuelUpdateEveryDistance();
        }
    }
    CheckIf_Lose();
    // A popup that holds the game still, such as the settings, pays nothing.
    if (engine::Time::Delta() > 0) LevelManager::Instance->UpdateCounter_FuelDriven(engine::Time::RealDelta());
    ShowFuel();
}

void VehicleFuelModule::CheckIf_Lose() {
    if (Tank().GetCurrValue() > 0) return;
    if (emptyFuel) emptyFuel();
    veh->StopEngine();
    if (veh->IsPlayer()) LevelManager::Instance->FinishLevel_End(EndReason::NoFuel);
}

void VehicleFuelModule::ShowFuel() const {
    FuelChanged.Raise(Tank().GetCurrValue());
}
