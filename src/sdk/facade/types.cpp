/*
 * Registers the ads facade with the engine as `Managers.AdsManager`.
 */
#include "sdk/facade/types.h"

#include "sdk/facade/ads_manager.h"

void RegisterFacadeTypes() {
    engine::TypeModule("Assembly-Gamecode").Add<Managers::AdsManager>("Managers.AdsManager");
}
