#include "app/types.h"

#include "core/types.h"
#include "engine/reflection/type_info.h"
#include "engine/types.h"
#include "game/types.h"

namespace app {

// The order matters: services that do not depend on each other start in the order of their registration.
void RegisterTypes() {
    engine::RegisterEngineTypes();
    Halvenir::RegisterCoreTypes();
    RegisterGameTypes();
    engine::Types::Verify();
}

}  // namespace app
