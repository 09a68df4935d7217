/*
 * Tells the engine about the window system's types, each under a dotted text name, through one
 * module called "Core". Enumerations also list a name for each value, while classes are passed as
 * template arguments with only their name. The configuration types and the window manager come
 * first, then the elements and windows, then the event bindings.
 */
#include "ui/windows/types.h"

#include "ui/canvases/safe_area.h"
#include "ui/windows/event_bindings.h"
#include "ui/windows/predefined_windows.h"
#include "ui/windows/window_manager.h"

namespace Halvenir::UI {

// The names are written out by hand, not derived from the C++ scopes, so renaming or moving a
// class here leaves its registered name as it was, and the two have to be kept in step
// deliberately.
void RegisterWindowTypes() {
    using namespace Configuration;
    using HudLayer = HudWindow::HudLayer;
    engine::TypeModule types("Core");

    // Each value pairs a text with its enumerator. An enumerator added to the enum does not appear
    // here by itself; it needs its own pair.
    types.AddEnum<SafeAreaMode>("Halvenir.UI.Configuration.SafeAreaMode",
                                {{"CanvasConfiguration", SafeAreaMode::CanvasConfiguration},
                                 {"ScreenSafeArea", SafeAreaMode::ScreenSafeArea},
                                 {"Disabled", SafeAreaMode::Disabled},
                                 {"Hybrid", SafeAreaMode::Hybrid}});
    types.AddEnum<StateEvent>("Halvenir.States.StateEvent", {{"StateChange", StateEvent::StateChange},
                                                             {"SceneLoad", StateEvent::SceneLoad},
                                                             {"StateLoad", StateEvent::StateLoad}});
    types.Add<PredefinedWindowConfiguration>(
        "Halvenir.UI.PredefinedWindows.Configuration.PredefinedWindowConfiguration");
    types.Add<PredefinedWindowsConfiguration>(
        "Halvenir.UI.PredefinedWindows.Configuration.PredefinedWindowsConfiguration");
    types.Add<CanvasConfiguration>("Halvenir.UI.Configuration.CanvasConfiguration");
    types.Add<UIConfigNode>("Halvenir.UI.Configuration.UIConfigNode");
    types.Add<IUIService>("Halvenir.UI.IUIService");
    types.Add<UIService>("Halvenir.UI.UIService");
    types.Add<UICommands>("Halvenir.UI.UICommands");

    // The enum is nested in HudWindow, which its registered name repeats, and it is added before
    // that class.
    types.AddEnum<HudLayer>(
        "Halvenir.UI.HudWindow.HudLayer",
        {{"Default", HudLayer::Default}, {"OverStandard", HudLayer::OverStandard}, {"OverModal", HudLayer::OverModal}});
    // Bases precede what derives from them: UIElement, then Window, and ModalWindow ahead of the
    // three predefined windows.
    types.Add<UIElement>("Halvenir.UI.UIElement");
    types.Add<Window>("Halvenir.UI.Window");
    types.Add<FocusableWindow>("Halvenir.UI.FocusableWindow");
    types.Add<StandardWindow>("Halvenir.UI.StandardWindow");
    types.Add<FreeWindow>("Halvenir.UI.FreeWindow");
    types.Add<ModalWindow>("Halvenir.UI.ModalWindow");
    types.Add<HudWindow>("Halvenir.UI.HudWindow");
    types.Add<SafeAreaStretch>("Halvenir.UI.SafeAreaStretch");
    types.Add<WindowGroup>("Halvenir.UI.Internal.WindowGroup");
    types.Add<PurgeableUIHierarchy>("Halvenir.UI.Internal.PurgeableUIHierarchy");
    types.Add<PredefinedWindows::LoadingWindow>("Halvenir.UI.PredefinedWindows.LoadingWindow");
    types.Add<PredefinedWindows::ActivityWindow>("Halvenir.UI.PredefinedWindows.ActivityWindow");
    types.Add<PredefinedWindows::MessageDialog>("Halvenir.UI.PredefinedWindows.MessageDialog");

    // These are named under "Halvenir.Events", outside the "Halvenir.UI" prefix of the types
    // above.
    types.Add<Events::ButtonEventBinding>("Halvenir.Events.ButtonEventBinding");
    types.Add<Events::ToggleEventBinding>("Halvenir.Events.ToggleEventBinding");
    types.Add<Events::SliderEventBinding>("Halvenir.Events.SliderEventBinding");
    types.Add<Events::DropdownEventBinding>("Halvenir.Events.DropdownEventBinding");
    types.Add<Events::InputFieldEventBinding>("Halvenir.Events.InputFieldEventBinding");
}

}  // namespace Halvenir::UI
