#pragma once

#include "engine/reflection/type_info.h"

namespace Halvenir {
class PropertyTree;
}

namespace Halvenir::Config {

/// Applies a patch to an object in place, and tells each object on the way that listens. Lists grow but never shrink,
/// and maps keep their keys. A member that does not fit is logged and skipped.
void UpdateContents(engine::Value target, const PropertyTree& patch);

}  // namespace Halvenir::Config
