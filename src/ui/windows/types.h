#pragma once

namespace Halvenir::UI {

/// Registers the window manager, its node, the kinds of window and the event bindings, after the states' types.
void RegisterWindowTypes();

}  // namespace Halvenir::UI
