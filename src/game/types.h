#pragma once

/// Registers the types of the game's topics.
void RegisterGameTypes();
