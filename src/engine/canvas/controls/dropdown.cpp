/*
 * Opens a list by copying a template button once per option, and closes it by destroying the
 * copies. `openItems` holds the copies and also serves as the open state, so it is empty exactly
 * while the list is closed. A pick goes through `SetValue`, which keeps the index in range and
 * refreshes the caption.
 */
#include "engine/canvas/controls/dropdown.h"

#include "engine/canvas/text/text.h"
#include "engine/scene/instantiate.h"

namespace engine {

void Dropdown::Describe(Type<Dropdown>& type) {
    type.Base<Control>();
    type.Field("options", &Dropdown::options);
    type.Field("value", &Dropdown::value);
    type.Field("caption", &Dropdown::caption);
    type.Field("item", &Dropdown::item);
    type.Field("onValueChanged", &Dropdown::onValueChanged);
    type.Method("SetValue", &Dropdown::SetValue);
}

void Dropdown::SetOptions(std::vector<std::string> newOptions) {
    // Open copies carry the old texts and indices, so they go first.
    Close();
    options = std::move(newOptions);
    // Fits the old index to the new options, and refreshes the caption even if the index stays.
    SetValue(value);
}

void Dropdown::SetValue(int index) {
    // With 3 options, 5 becomes 2; with none, the index is 0.
    index = Clamp(index, 0, std::max(static_cast<int>(options.size()) - 1, 0));
    const bool isChange = std::exchange(value, index) != index;
    ShowCaption();
    if (!isChange) return;
    onValueChanged.Invoke(Owner(), ValueOf(index));
    ValueChanged.Raise(index);
}

void Dropdown::OnClick(const Pointer&) {
    PlaySound();
    openItems.empty() ? Open() : Close();
}

void Dropdown::OnDisable() {
    Control::OnDisable();
    Close();
}

void Dropdown::Open() {
    if (!item || options.empty()) return;
    const Ref<Object> list = item->Owner().Parent();
    for (int index = 0; index < std::ssize(options); ++index) {
        const Ref<Button> copy = openItems.emplace_back(Instantiate(item, {.parent = list}));
        copy->Owner().SetName(options[index]);
        copy->Owner().GetInChildren<Text>()->SetText(options[index]);
        // The template is inactive, so its copy has to be switched on.
        copy->Owner().SetActive(true);
        copy->Clicked.Add(this, [this, index] {
            // Closed first, so that listeners of the new value find no open list.
            Close();
            SetValue(index);
        });
    }
    list->SetActive(true);
}

void Dropdown::Close() {
    if (item && !openItems.empty()) item->Owner().Parent()->SetActive(false);
    // The member is emptied before anything is destroyed, so a nested `Close` finds nothing to do.
    for (const Ref<Button>& copy : std::exchange(openItems, {})) {
        if (copy) copy->Owner().Destroy();
    }
}

void Dropdown::ShowCaption() const {
    // A value straight from content has not been clamped yet, so an index out of range shows an
    // empty caption.
    if (caption) caption->SetText(value >= 0 && value < std::ssize(options) ? options[value] : "");
}

}  // namespace engine
