#pragma once

namespace Halvenir::States {

/// Registers the states, the activity and the benchmark, after the core's types.
void RegisterStatesTypes();

}  // namespace Halvenir::States
