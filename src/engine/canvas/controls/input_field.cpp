/*
 * Edits one line of text at its end, from the frame's typed input. A click starts the editing,
 * `OnFrame` applies the keys through `SetText`, and `EndEdit` closes it and reports the final
 * text. `Show` brings label and placeholder in line after each such step.
 */
#include "engine/canvas/controls/input_field.h"

#include <algorithm>

#include "engine/canvas/text/text.h"
#include "engine/input/input.h"
#include "engine/platform/utf8.h"

namespace engine {

void InputField::Describe(Type<InputField>& type) {
    type.Base<Control>();
    type.Field("text", &InputField::text);
    type.Field("label", &InputField::label);
    type.Field("placeholder", &InputField::placeholder);
    type.Field("onValueChanged", &InputField::onValueChanged);
    type.Field("onEditEnded", &InputField::onEditEnded);
}

void InputField::SetText(std::string_view value) {
    if (text == value) return;
    text = value;
    Show();
    onValueChanged.Invoke(Owner(), ValueOf(text));
    ValueChanged.Raise(text);
}

void InputField::OnClick(const Pointer&) {
    isEditing = true;
    Show();
}

void InputField::OnDisable() {
    Control::OnDisable();
    // Switching the field off in mid-edit still reports the end to the listeners.
    if (isEditing) EndEdit();
}

void InputField::OnFrame() {
    if (!isEditing) return;
    if (!Input::TypedText().empty()) SetText(text + Input::TypedText());
    if (Input::WasTyped(Key::Backspace) && !text.empty()) {
        // Works on whole code points, as one may take several bytes: removing é bytewise would
        // leave half of it behind.
        std::u32string characters = DecodeUtf8(text);
        characters.pop_back();
        SetText(EncodeUtf8(characters));
    }
    if (Input::WasPressed(Key::Enter) || WasPressedElsewhere() || !IsInteractable()) EndEdit();
}

bool InputField::WasPressedElsewhere() const {
    const auto began = [](const Touch& touch) { return touch.phase == TouchPhase::Began; };
    // A press on the field itself counts as pressed and so does not end the edit.
    return !IsPressed() && std::ranges::any_of(Input::Touches(), began);
}

void InputField::EndEdit() {
    // Cleared before the listeners run, so one that disables the field does not end the edit a
    // second time.
    isEditing = false;
    Show();
    onEditEnded.Invoke(Owner(), ValueOf(text));
    EditEnded.Raise(text);
}

void InputField::Show() const {
    // The bar is a cursor for the label alone and does not enter `text`.
    if (label) label->SetText(isEditing ? text + '|' : text);
    if (placeholder) placeholder->SetActive(text.empty() && !isEditing);
}

}  // namespace engine
