/*
 * Registers the types of each engine part in one call, the basic types first, then render,
 * animation, audio, canvas and physics.
 */
#include "engine/types.h"

#include "engine/animation/types.h"
#include "engine/audio/types.h"
#include "engine/canvas/types.h"
#include "engine/content/basic_types.h"
#include "engine/physics/types.h"
#include "engine/render/types.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterBasicTypes();
    RegisterRenderTypes();
    RegisterAnimationTypes();
    RegisterAudioTypes();
    RegisterCanvasTypes();
    RegisterPhysicsTypes();
}

}  // namespace engine
