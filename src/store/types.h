#pragma once

namespace Halvenir::Store {

/// Registers the store's types, after those of the data layer.
void RegisterStoreTypes();

}  // namespace Halvenir::Store
