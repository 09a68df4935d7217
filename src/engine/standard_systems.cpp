#include "engine/audio/mixer.h"
#include "engine/canvas/canvas_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/platform_system.h"
#include "engine/render/render_system.h"
#include "engine/runtime/application.h"

namespace engine {

// In each phase of a frame the systems work in this order.
void Application::AddStandardSystems() {
    AddSystem<RenderSystem>();
    AddSystem<PlatformSystem>();
    AddSystem<InputSystem>();
    AddSystem<CanvasSystem>();
    AddSystem<Mixer>(options.sound);
    AddSystem<PhysicsSystem>();
}

}  // namespace engine
