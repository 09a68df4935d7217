#pragma once

#include <functional>
#include <utility>

#include "engine/scene/component.h"

class AttributeBasic;
class AttributeHolder;

namespace QNVehiclePhysics {
class Vehicle;
}

/// Burns the player's fuel by distance or by time, and for each change of lane. An empty tank ends the run.
class VehicleFuelModule : public engine::Component {
public:
    static void Describe(engine::Type<VehicleFuelModule>& type);

    /// Raised with the fuel left whenever it may have changed; the HUD shows it.
    static inline engine::Event<float> FuelChanged;

    /// Called when the tank runs empty, before the engine stops.
    void SetEmptyFuel(std::function<void()> callback) { emptyFuel = std::move(callback); }

private:
    void OnEnable() override { timer = 0; }
    void OnFirstFrame() override;
    void OnFrame() override { UpdateFuel(); }
    void OnChangeLine();

    void UpdateFuel();
    void CheckIf_Lose();
    void ShowFuel() const;
    AttributeBasic& Tank() const;

    std::function<void()> emptyFuel;
    engine::Ref<QNVehiclePhysics::Vehicle> veh;
    engine::Ref<AttributeHolder> parts;
    /// Where fuel was last charged; 0 until the first stretch of a lap has been driven.
    float lastCheckDist = 0;
    float timer = 0;
};
