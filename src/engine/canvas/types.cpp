/*
 * Registers the canvas's enums and types for reflection, under full names that begin with
 * "Engine.". A single function passes them one after another to one local TypeModule, first the
 * enums with their values, then the records and components. The lists are kept by hand: nothing
 * here derives them from the C++ declarations, so a new type or enumerator is registered only once
 * it is added here.
 */
#include "engine/canvas/types.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/dropdown.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/joystick.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/canvas/stack.h"
#include "engine/canvas/text/world_text.h"

namespace engine {

void RegisterCanvasTypes() {
    // The module is given "Engine", yet each name below still spells out its prefix.
    TypeModule types("Engine");
    // Each pair ties a text to an enumerator, so the order of the enum's declaration does not
    // matter here. Renaming an enumerator in C++ leaves its text as it was, and changing the text
    // changes the name that is registered.
    types.AddEnum<Alignment>("Engine.Alignment", {{"TopLeft", Alignment::TopLeft},
                                                  {"Top", Alignment::Top},
                                                  {"TopRight", Alignment::TopRight},
                                                  {"Left", Alignment::Left},
                                                  {"Center", Alignment::Center},
                                                  {"Right", Alignment::Right},
                                                  {"BottomLeft", Alignment::BottomLeft},
                                                  {"Bottom", Alignment::Bottom},
                                                  {"BottomRight", Alignment::BottomRight}});
    types.AddEnum<CanvasMode>(
        "Engine.CanvasMode",
        {{"Overlay", CanvasMode::Overlay}, {"Camera", CanvasMode::Camera}, {"World", CanvasMode::World}});
    types.AddEnum<ScreenMatch>("Engine.ScreenMatch", {{"WidthOrHeight", ScreenMatch::WidthOrHeight},
                                                      {"Expand", ScreenMatch::Expand},
                                                      {"Shrink", ScreenMatch::Shrink}});
    // The compiler does not notice an enumerator that is left out of such a list, so an addition
    // to the enum needs its own pair.
    types.AddEnum<FillDirection>("Engine.FillDirection", {{"Right", FillDirection::Right},
                                                          {"Left", FillDirection::Left},
                                                          {"Up", FillDirection::Up},
                                                          {"Down", FillDirection::Down},
                                                          {"Clockwise", FillDirection::Clockwise},
                                                          {"Anticlockwise", FillDirection::Anticlockwise}});
    types.AddEnum<StackDirection>("Engine.StackDirection",
                                  {{"Row", StackDirection::Row}, {"Column", StackDirection::Column}});
    types.AddEnum<FontStyle>("Engine.FontStyle", {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}});
    types.AddEnum<TextSizing>(
        "Engine.TextSizing",
        {{"None", TextSizing::None}, {"Width", TextSizing::Width}, {"Height", TextSizing::Height}});
    types.AddEnum<JoystickAxes>(
        "Engine.JoystickAxes",
        {{"Both", JoystickAxes::Both}, {"Horizontal", JoystickAxes::Horizontal}, {"Vertical", JoystickAxes::Vertical}});
    // From here on whole types are added, with no describing function passed along. WorldText and
    // DamageNumber, for example, have a static Describe that names their fields.
    types.Add<Margins>("Engine.Margins");
    types.Add<Rectangle>("Engine.Rectangle");
    types.Add<CanvasScaler>("Engine.CanvasScaler");
    types.Add<Canvas>("Engine.Canvas");
    types.Add<CanvasGroup>("Engine.CanvasGroup");
    types.Add<Mask>("Engine.Mask");
    types.Add<SafeAreaFit>("Engine.SafeAreaFit");
    types.Add<Stack>("Engine.Stack");
    types.Add<Sprite>("Engine.Sprite");
    types.Add<Graphic>("Engine.Graphic");
    types.Add<Image>("Engine.Image");
    // Text is added before WorldText, whose Describe names it as its base.
    types.Add<Text>("Engine.Text");
    types.Add<WorldText>("Engine.WorldText");
    // Its code reaches the text through Get<Text>, so it works with the WorldText of its object as
    // a Text.
    types.Add<DamageNumber>("Engine.DamageNumber");
    types.Add<PointerRouter>("Engine.PointerRouter");
    types.Add<Binding>("Engine.Binding");
    types.Add<Bindings>("Engine.Bindings");
    types.Add<Control>("Engine.Control");
    types.Add<Button>("Engine.Button");
    types.Add<Toggle>("Engine.Toggle");
    types.Add<Slider>("Engine.Slider");
    types.Add<Dropdown>("Engine.Dropdown");
    types.Add<InputField>("Engine.InputField");
    types.Add<Joystick>("Engine.Joystick");
    types.Add<ScrollView>("Engine.ScrollView");
}

}  // namespace engine
