#pragma once

namespace Halvenir {

/// Registers the framework core's types, after the engine's.
void RegisterCoreTypes();

}  // namespace Halvenir
