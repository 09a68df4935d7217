#include "engine/types.h"

#include "engine/content/basic_types.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterBasicTypes();
}

}  // namespace engine
