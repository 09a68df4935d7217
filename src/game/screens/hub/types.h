#pragma once

/// Registers the screen hub, the windows around a run and the HUD's widgets.
void RegisterHubTypes();
