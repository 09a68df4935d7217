#pragma once

#include "core/config/config_node.h"

namespace Config {

/// What the repair of a part gives and costs, at the pit stop and in the garage, and how long a pit stop lasts.
class PitStopConfig final : public Halvenir::Config::ConfigNode {
public:
    static constexpr const char* ConfigKey = "PitStop";

    static void Describe(engine::Type<PitStopConfig>& type);

    std::string Key() const override { return ConfigKey; }

    float Repair() const { return repairValue; }
    float RepairPrice() const { return repairValue * repairUnitPriceValue; }
    float RepairInGarage() const { return repairGarageValue; }
    float RepairPriceInGarage() const { return repairGarageValue * repairGarageUnitPriceValue; }
    const std::string& RepairCurrency() const { return repairCurrency; }
    /// In real seconds.
    float Duration() const { return duration; }

    /// One repair gives this much condition and has this price, however little the part lacks.
    float GetRepair(bool inGarage) const { return inGarage ? RepairInGarage() : Repair(); }
    float GetPrice(bool inGarage) const { return inGarage ? RepairPriceInGarage() : RepairPrice(); }

private:
    float repairValue = 0;
    float repairUnitPriceValue = 0;
    float repairGarageValue = 0;
    float repairGarageUnitPriceValue = 0;
    std::string repairCurrency;
    float duration = 0;
};

}  // namespace Config
