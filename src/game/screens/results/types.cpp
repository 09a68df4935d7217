/*
 * Adds the end screen, its statistics and the smaller result windows to one type module. The names
 * are written out as strings, so renaming a C++ class leaves its registered name as it was.
 */
#include "game/screens/results/types.h"

#include "game/screens/results/end_window.h"
#include "game/screens/results/final_run_stats.h"
#include "game/screens/results/outcome_windows.h"
#include "game/screens/results/rate_me_window.h"

void RegisterResultTypes() {
    engine::TypeModule types("Assembly-Gamecode");
    types.Add<FinalRunStats>("FinalRunStats");
    types.Add<UI::Windows::EndWindow>("UI.Windows.EndWindow");
    types.Add<EndWindowDebug>("EndWindowDebug");
    types.Add<UI::RateMeWindow>("UI.RateMeWindow");
    types.Add<UI::Windows::WinWindow>("UI.Windows.WinWindow");
    types.Add<UI::Windows::FailWindow>("UI.Windows.FailWindow");
}
