/*
 * Makes the garage's configuration, buttons and windows known to the engine's type system under
 * fixed names, in one call.
 */
#include "game/screens/garage/types.h"

#include "game/screens/garage/garage_window.h"
#include "game/screens/garage/meta_window.h"
#include "game/screens/garage/pit_stop_config.h"
#include "game/screens/garage/repair_buttons.h"
#include "game/screens/garage/select_car_window.h"

void RegisterGarageTypes() {
    engine::TypeModule types("Assembly-Gamecode");
    // Each name spells the C++ type with dots in place of `::`, as in `Config::PitStopConfig` and
    // "Config.PitStopConfig"; types outside a namespace go by their bare name.
    types.Add<Config::PitStopConfig>("Config.PitStopConfig");
    types.Add<Levels::UI::PartSlider>("Levels.UI.PartSlider");
    types.Add<Levels::UI::PartButton>("Levels.UI.PartButton");
    types.Add<FreeRepairButton>("FreeRepairButton");
    types.Add<ButtonRepair>("ButtonRepair");
    types.Add<ButtonRepairAll>("ButtonRepairAll");
    types.Add<UI::Windows::RepairWindow>("UI.Windows.RepairWindow");
    types.Add<UI::Windows::MetaWindow>("UI.Windows.MetaWindow");
    types.Add<UI::Windows::GarageWindow>("UI.Windows.GarageWindow");
    types.Add<ButtonSelectCar>("ButtonSelectCar");
    types.Add<SelectCarWindow>("SelectCarWindow");
}
