/*
 * Registers AdsManager with the engine's type module under its qualified name.
 */
#include "game/ads/types.h"

#include "game/ads/ads_manager.h"

void RegisterFacadeTypes() {
    engine::TypeModule("Assembly-Gamecode").Add<Managers::AdsManager>("Managers.AdsManager");
}
