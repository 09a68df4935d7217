#include "game/types.h"

#include "game/vehicles/path/types.h"

void RegisterGameTypes() {
    RegisterPathTypes();
}
