#pragma once

#include "ui/localization/localized_text.h"

namespace Halvenir::UI::PredefinedWindows {

/// What a message dialog says, in the active language.
struct MessageDialogContent {
    static void Describe(engine::Type<MessageDialogContent>& type);

    /// Moves the plain keys and parameters into the localized texts.
    void OnValidate();

    Localization::LocalizedText titleContent;
    Localization::LocalizedText textContent;
    std::vector<Localization::LocalizedText> buttonsContent;
    /// The answer when the dialog is left without a press.
    int buttonToPressWhenHiding = 0;

    // The short way to write the above: keys, with literal parameters.
    std::string title;
    std::vector<std::string> titleParams;
    std::string text;
    std::vector<std::string> textParams;
    std::vector<std::string> buttons;
    std::vector<std::vector<std::string>> buttonParams;
};

}  // namespace Halvenir::UI::PredefinedWindows
