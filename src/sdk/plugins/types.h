#pragma once

namespace plugins {

/// Registers the stand-ins' settings and screens.
void RegisterPluginTypes();

}  // namespace plugins
