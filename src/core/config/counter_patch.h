#pragma once

#include <memory>

#include "core/properties/property_tree.h"

namespace Halvenir::Config {

/// The patch that undoes `patch`: for each member that it sets, what the configuration held before any patch, or null
/// where it held nothing. That is looked up in the counter-patch in force first, then in the configuration; either may
/// be null. The result shares properties with both, so write it out before they change.
std::shared_ptr<PropertyTree> ThreeWayMerge(const PropertyTree& patch, const PropertyTree* oldCounter,
                                            const PropertyTree* config);

/// Removes the subtrees that the patch in force put in place of values, unless the new patch has them too. A merge
/// would refuse to turn them back into values.
void RemoveSwappedSubtrees(PropertyTree& config, const PropertyTree& oldCounter, const PropertyTree* patch);

}  // namespace Halvenir::Config
