#pragma once

namespace Halvenir {

/// Registers the smart properties, the property tree, the bases of configuration nodes and the configurable events.
void RegisterConfigTypes();

}  // namespace Halvenir
