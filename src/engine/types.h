#pragma once

namespace engine {

void RegisterEngineTypes();

}  // namespace engine
