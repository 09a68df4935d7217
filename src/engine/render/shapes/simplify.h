#pragma once

#include "engine/render/shapes/shape.h"

namespace engine {

/// Does away with each vertex, from `firstVertex` on, that neither the surface nor a border between its colours or
/// names needs. Cutting leaves many such.
void Simplify(Shape& shape, std::size_t firstVertex);

}  // namespace engine
