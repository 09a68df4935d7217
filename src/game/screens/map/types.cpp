/*
 * Registers the map's types with the engine under their full names, in one module. Each Add pairs
 * a C++ type with a name written out by hand, with dots where C++ has double colons, so renaming
 * or moving a class does not change the name it is known by.
 */
#include "game/screens/map/types.h"

#include "game/screens/map/level_buttons.h"
#include "game/screens/map/level_popups.h"
#include "game/screens/map/styles.h"

void RegisterMapTypes() {
    engine::TypeModule types("Assembly-Gamecode");
    using Tone = UI::ColorStyle::ColorTone;
    // Enum values are listed by hand, so a tone added to the header has to be added here too.
    types.AddEnum<Tone>(
        "UI.ColorStyle.ColorTone",
        {{"Dark", Tone::Dark}, {"Label", Tone::Label}, {"Light", Tone::Light}, {"Normal", Tone::Normal}});
    types.Add<UI::ColorStyle>("UI.ColorStyle");
    types.Add<UI::GraphicStyle>("UI.GraphicStyle");
    types.Add<Levels::UI::FirstWordUntouchedRestInSmallerSize>("Levels.UI.FirstWordUntouchedRestInSmallerSize");
    types.Add<Levels::UI::LevelButton>("Levels.UI.LevelButton");
    types.Add<Levels::UI::LevelButtonSpecial>("Levels.UI.LevelButtonSpecial");
    types.Add<Levels::UI::Road>("Levels.UI.Road");
    types.Add<Levels::UI::RoadConnection>("Levels.UI.RoadConnection");
    using Info = Levels::UI::InfoPopupWindow::InfoType;
    types.AddEnum<Info>("Levels.UI.InfoPopupWindow.InfoType",
                        {{"None", Info::None}, {"SpecialMissionAvailable", Info::SpecialMissionAvailable}});
    // Abstract, since Play is pure virtual, but both popups name it as their base in Describe.
    types.Add<Levels::UI::LevelPopupBase>("Levels.UI.LevelPopupBase");
    types.Add<Levels::UI::LevelPopupWindow>("Levels.UI.LevelPopupWindow");
    types.Add<Levels::UI::InfoPopupWindow>("Levels.UI.InfoPopupWindow");
    types.Add<Levels::UI::RewardItem>("Levels.UI.RewardItem");
    types.Add<Levels::UI::LevelRequirementPresentation>("Levels.UI.LevelRequirementPresentation");
    types.Add<UI::LevelTypePresenter>("UI.LevelTypePresenter");
}
