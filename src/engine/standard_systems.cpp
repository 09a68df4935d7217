#include "engine/runtime/application.h"

namespace engine {

// In each phase of a frame the systems work in this order.
void Application::AddStandardSystems() {}

}  // namespace engine
