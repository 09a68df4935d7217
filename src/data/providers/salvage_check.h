#pragma once

#include <string>
#include <vector>

#include "engine/platform/salvage.h"

namespace Halvenir::Data {

/// The keys of every container in salvaged entries that does not check out: a key list that names a key that is not
/// there, or chunks that do not match their digest. Each such container's list, chunks and digest are named, so that
/// the salvage takes all of them from one commit.
std::vector<std::string> UnsoundContainerKeys(const engine::StoredEntries& entries);

}  // namespace Halvenir::Data
