#pragma once

namespace app {

/// Registers every type that content, configuration and saves can name. Call it before the application starts.
void RegisterTypes();

}  // namespace app
