#pragma once

/// Registers the boot, the settings, the levels, the player's progress and the on-screen inputs.
void RegisterFlowTypes();
