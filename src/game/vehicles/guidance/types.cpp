/*
 * Registers the three guidance components in one type module, each under the name of its class.
 */
#include "game/vehicles/guidance/types.h"

#include "game/vehicles/guidance/path_indicator.h"
#include "game/vehicles/guidance/path_progress.h"

void RegisterGuidanceTypes() {
    engine::TypeModule types("Assembly-Gamecode");
    types.Add<DistanceDisplayer>("DistanceDisplayer");
    types.Add<PathIndicator>("PathIndicator");
    types.Add<PathProgress>("PathProgress");
}
