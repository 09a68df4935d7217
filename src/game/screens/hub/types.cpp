/*
 * Registers the components and enumerations of the hub, the windows and the HUD with the engine
 * under text names. RegisterHubTypes creates one type module and passes it by reference to three
 * helpers in turn, so everything lands in that same module. The names are written out by hand and
 * do not follow the C++ identifiers: renaming a class leaves its registered name as it was.
 */
#include "game/screens/hub/types.h"

#include "game/screens/hub/panel.h"
#include "game/screens/hud/enemies_icons.h"
#include "game/screens/hud/gauges.h"
#include "game/screens/hud/player_bar.h"
#include "game/screens/windows/chapter_window.h"
#include "game/screens/windows/general_window.h"
#include "game/screens/windows/loading_window.h"
#include "game/screens/windows/settings_window.h"
#include "game/screens/windows/slow_motion_overlays.h"
#include "game/screens/windows/start_windows.h"
#include "game/screens/windows/tutorial_window.h"

namespace {

void AddHub(engine::TypeModule& types) {
    using enum PanelsType;
    // Each name is paired with its enumerator and not with a number, so reordering PanelsType
    // cannot shift a name onto another value. The list is not derived from the enumeration, so a
    // new enumerator needs its own pair here.
    types.AddEnum<PanelsType>("PanelsType", {{"Start", Start},
                                             {"End", End},
                                             {"Win", Win},
                                             {"Fail", Fail},
                                             {"Crash", Crash},
                                             {"Meta", Meta},
                                             {"SlowMotion", SlowMotion},
                                             {"FullScreenDialog", FullScreenDialog},
                                             {"HUD", HUD},
                                             {"Garage", Garage},
                                             {"Chapter", Chapter},
                                             {"General", General},
                                             {"TopHud", TopHud},
                                             {"CameraWindow", CameraWindow},
                                             {"Settings", Settings},
                                             {"SelectCar", SelectCar}});
    types.Add<ISpeechBubble>("ISpeechBubble");
    types.Add<HUDManager>("HUDManager");
    types.Add<Panel>("Panel");
    types.Add<PanelSlowMotion>("PanelSlowMotion");
    // A type inside a namespace is registered with that namespace in front, joined by a dot. The
    // types above are global and have bare names.
    types.Add<UI::FixCanvasScaler>("UI.FixCanvasScaler");
}

// The using directive covers the classes written without a qualifier. Levels::UI and UI are two
// separate namespaces, so windows from either are qualified, and their registered names keep the
// same distinction.
void AddWindows(engine::TypeModule& types) {
    using namespace UI::Windows;
    types.Add<Levels::UI::GeneralWindow>("Levels.UI.GeneralWindow");
    types.Add<Levels::UI::ChapterWindow>("Levels.UI.ChapterWindow");
    types.Add<UI::LoadingWindow>("UI.LoadingWindow");
    types.Add<TutorialWindow>("UI.Windows.TutorialWindow");
    types.Add<PausingWindow>("UI.Windows.PausingWindow");
    types.Add<SettingsWindow>("UI.Windows.SettingsWindow");
    types.Add<CameraView>("UI.Windows.CameraView");
    types.Add<CameraWindow>("UI.Windows.CameraWindow");
    types.Add<PlayAgainWindow>("UI.Windows.PlayAgainWindow");
    types.Add<LevelStartWindow>("UI.Windows.LevelStartWindow");
    types.Add<StartWindow>("UI.Windows.StartWindow");
    types.Add<StartWindowGetScore>("UI.Windows.StartWindowGetScore");
    types.Add<SlowMotionWindow>("UI.Windows.SlowMotionWindow");
}

void AddGauges(engine::TypeModule& types) {
    using enum ValueDisplayType;
    types.AddEnum<ValueDisplayType>("ValueDisplayType", {{"None", None}, {"Fuel", Fuel}, {"HP", HP}});
    types.Add<ValueDisplayStages>("ValueDisplayStages");
    types.Add<PartIcon>("PartIcon");
    types.Add<PlayerBar>("PlayerBar");
    types.Add<UI::Speedometr>("UI.Speedometr");
    types.Add<UI::ScoreDisplay>("UI.ScoreDisplay");
    types.Add<EnemiesIconsElement>("EnemiesIconsElement");
    types.Add<EnemiesIcons>("EnemiesIcons");
}

}  // namespace

void RegisterHubTypes() {
    engine::TypeModule types("Assembly-Gamecode");
    AddHub(types);
    AddWindows(types);
    AddGauges(types);
}
