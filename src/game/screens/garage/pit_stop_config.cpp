/*
 * Binds the amounts, unit prices, currency and duration of repairs to named fields.
 */
#include "game/screens/garage/pit_stop_config.h"

// A price is the amount times its unit price: 25 at 4 costs 100, so raising an amount raises its
// price too.
void Config::PitStopConfig::Describe(engine::Type<PitStopConfig>& type) {
    type.Base<ConfigNode>();
    type.Field("repairValue", &PitStopConfig::repairValue);
    type.Field("repairUnitPriceValue", &PitStopConfig::repairUnitPriceValue);
    type.Field("repairGarageValue", &PitStopConfig::repairGarageValue);
    type.Field("repairGarageUnitPriceValue", &PitStopConfig::repairGarageUnitPriceValue);
    type.Field("repairCurrency", &PitStopConfig::repairCurrency);
    type.Field("duration", &PitStopConfig::duration);
}
