/*
 * Makes the dialog enums, data and components known to the engine's reflection by name, all within
 * one module.
 */
#include "game/screens/dialogs/types.h"

#include "game/screens/dialogs/full_screen_dialogs.h"
#include "game/screens/dialogs/panel_dialog.h"

void RegisterDialogTypes() {
    using enum SideType;
    using enum DialogPresetType;
    engine::TypeModule types("Assembly-Gamecode");
    // Names and values are paired by hand, so a new enumerator has to be added here too; the
    // compiler does not notice one that is left out.
    types.AddEnum<SideType>("SideType", {{"right", right}, {"left", left}, {"up", up}, {"down", down}, {"none", none}});
    types.AddEnum<DialogPresetType>(
        "DialogPresetType", {{"Green1", Green1}, {"Red1", Red1}, {"Blue1", Blue1}, {"Transparent1", Transparent1}});
    types.Add<DialogPart>("DialogPart");
    types.Add<DialogData>("DialogData");
    types.Add<PersonData>("PersonData");
    types.Add<DialogPreset>("DialogPreset");
    types.Add<DialogElementConfigSO>("DialogElementConfigSO");
    types.Add<FullScreenDialogSO>("FullScreenDialogSO");
    types.Add<CharacterElement>("CharacterElement");

    // GrowingTextArea and Conversation stand ahead of the types that name them as bases in
    // Describe.
    types.Add<GrowingTextArea>("GrowingTextArea");
    types.Add<PanelDialog>("PanelDialog");
    types.Add<TriggerShowDialog>("TriggerShowDialog");
    types.Add<DialogPersons>("DialogPersons");
    types.Add<Conversation>("Conversation");
    types.Add<PanelFullScreenDialog>("PanelFullScreenDialog");
    // The registered name writes the namespaces with dots.
    types.Add<UI::Windows::DialogWindow>("UI.Windows.DialogWindow");
}
