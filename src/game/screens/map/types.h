#pragma once

/// Registers the map of the levels, its popups and their styles.
void RegisterMapTypes();
