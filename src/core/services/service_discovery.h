#pragma once

#include <optional>
#include <vector>

#include "core/services/core_service_initializer.h"

namespace Halvenir::Initialization {

using ServiceList = std::vector<std::shared_ptr<CoreServiceInitializer>>;

/// Finds the services among the registered types and sorts them by their dependencies; nothing is created yet.
/// Logs an error and gives none when a required service is missing or doubled. Throws for a cycle.
std::optional<ServiceList> DiscoverServices(const PropertyTree& config);

}  // namespace Halvenir::Initialization
