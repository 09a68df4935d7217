#pragma once

/// Registers the game's ads facade.
void RegisterFacadeTypes();
