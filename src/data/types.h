#pragma once

namespace Halvenir::Data {

/// Registers the data layer's types, after the core's.
void RegisterDataTypes();

}  // namespace Halvenir::Data
