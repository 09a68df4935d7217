#pragma once

/// Registers the speech bubble, the full-screen dialogs and their data.
void RegisterDialogTypes();
