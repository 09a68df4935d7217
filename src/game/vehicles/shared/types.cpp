/*
 * Registers the scene utility components under text names, here spelled like their classes; the
 * descriptions of their fields and methods stay with the components.
 */
#include "game/vehicles/shared/types.h"

#include "game/vehicles/shared/scene_utilities.h"

void RegisterSceneUtilityTypes() {
    engine::TypeModule types("Assembly-Gamecode");
    types.Add<AutoReturnToPool>("AutoReturnToPool");
    types.Add<ChangeQualityListener>("ChangeQualityListener");
    types.Add<ChangeQualityStandalone>("ChangeQualityStandalone");
    types.Add<DisableMesh>("DisableMesh");
    types.Add<DisableRedBlock>("DisableRedBlock");
    types.Add<EventsFromAnim>("EventsFromAnim");
}
