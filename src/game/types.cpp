#include "game/types.h"

#include "game/screens/results/types.h"
#include "game/screens/widgets/types.h"
#include "game/vehicles/path/types.h"

void RegisterGameTypes() {
    RegisterPathTypes();
    RegisterWidgetTypes();
    RegisterResultTypes();
}
