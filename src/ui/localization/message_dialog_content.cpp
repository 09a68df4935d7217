/*
 * Moves keys and literal parameters written in the short fields into the localized texts of a
 * dialog, then empties those fields. A repeated OnValidate therefore finds nothing to move and
 * keeps what is there.
 */
#include "ui/localization/message_dialog_content.h"

namespace Halvenir::UI::PredefinedWindows {

namespace {

// An empty key leaves the content's text as it is, though parameters still apply. The batch makes
// all of this a single composition.
void MoveInto(Localization::LocalizedText& content, std::string& key, std::vector<std::string>& parameters) {
    content.BeginBatchEdit();
    if (!key.empty()) content.SetLocalizedStringKey(std::exchange(key, {}));
    int index = 0;
    for (std::string& parameter : std::exchange(parameters, {}))
        content.SetRawStringParameter(index++, std::move(parameter));
    content.EndBatchEdit();
}

}  // namespace

void MessageDialogContent::Describe(engine::Type<MessageDialogContent>& type) {
    type.Field("titleContent", &MessageDialogContent::titleContent);
    type.Field("textContent", &MessageDialogContent::textContent);
    type.Field("buttonsContent", &MessageDialogContent::buttonsContent);
    type.Field("buttonToPressWhenHiding", &MessageDialogContent::buttonToPressWhenHiding);
    type.Field("title", &MessageDialogContent::title);
    type.Field("titleParams", &MessageDialogContent::titleParams);
    type.Field("text", &MessageDialogContent::text);
    type.Field("textParams", &MessageDialogContent::textParams);
    type.Field("buttons", &MessageDialogContent::buttons);
    type.Field("buttonParams", &MessageDialogContent::buttonParams);
}

void MessageDialogContent::OnValidate() {
    MoveInto(titleContent, title, titleParams);
    MoveInto(textContent, text, textParams);
    // Grows but never shrinks: with three contents and one short button, only the first content is
    // overwritten.
    buttonsContent.resize(std::max(buttonsContent.size(), buttons.size()));
    // Gives each button a parameter list, empty where none was written, so the loop can index both
    // lists alike.
    buttonParams.resize(buttons.size());
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        MoveInto(buttonsContent[index], buttons[index], buttonParams[index]);
    }
    buttons.clear();
    buttonParams.clear();
}

}  // namespace Halvenir::UI::PredefinedWindows
