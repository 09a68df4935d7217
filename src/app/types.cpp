/*
 * Gathers the type registrations of the engine, the framework, the SDK parts and the game into one
 * call. `Prepare` in the program makes that call while it fills in the options, so the types are
 * known before the application is constructed.
 */
#include "app/types.h"

#include "core/types.h"
#include "data/types.h"
#include "engine/reflection/type_info.h"
#include "engine/types.h"
#include "game/types.h"
#include "sdk/crosspromo/types.h"
#include "sdk/plugins/types.h"
#include "sdk/publisher/types.h"
#include "sdk/services/types.h"
#include "states/types.h"
#include "store/types.h"
#include "ui/assets/types.h"
#include "ui/effects/types.h"
#include "ui/localization/types.h"
#include "ui/windows/types.h"

namespace app {

// The order matters: services that do not depend on each other start in the order of their registration.
void RegisterTypes() {
    engine::RegisterEngineTypes();
    Halvenir::RegisterCoreTypes();
    Halvenir::Data::RegisterDataTypes();
    Halvenir::Store::RegisterStoreTypes();
    Halvenir::States::RegisterStatesTypes();
    Halvenir::Localization::RegisterLocalizationTypes();
    Halvenir::Assets::RegisterAssetTypes();
    Halvenir::Effects::RegisterEffectTypes();
    Halvenir::UI::RegisterWindowTypes();
    plugins::RegisterPluginTypes();
    Halvenir::RegisterSdkServiceTypes();
    Halvenir::CrossPromo::RegisterCrossPromoTypes();
    Tarvex::Quenly::RegisterPublisherTypes();
    RegisterGameTypes();
    // Stays last, so that each group above is registered by the time it runs; a new group goes
    // before it.
    engine::Types::Verify();
}

}  // namespace app
