/*
 * Registers the pickup components and their enum with the engine by name.
 */
#include "game/flow/pickups/types.h"

#include "game/flow/pickups/spawn_manager.h"

void RegisterPickUpTypes() {
    engine::TypeModule types("Assembly-Gamecode");
    // A new kind needs an entry here and a case in both PickUp::GetValue and PickUp::PayOut, which
    // throw for a kind they don't list.
    types.AddEnum<ItemType>("ItemType", {{"headColl_Money", ItemType::headColl_Money},
                                         {"standalone_Money", ItemType::standalone_Money},
                                         {"headColl_Parts", ItemType::headColl_Parts},
                                         {"standalone_Parts", ItemType::standalone_Parts},
                                         {"standalone_Fuel", ItemType::standalone_Fuel}});
    types.Add<PickUp>("PickUp");
    types.Add<PickUpSpinner>("PickUpSpinner");
    types.Add<SpawnManager>("SpawnManager");
}
