#pragma once

namespace engine {

/// Vectors, colours, objects and the other types that all descriptions are built from.
void RegisterBasicTypes();

}  // namespace engine
