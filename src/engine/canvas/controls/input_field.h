#pragma once

#include "engine/canvas/controls/control.h"

namespace engine {

class Text;

/// A line that the player types. A click starts the editing; Enter or a press elsewhere ends it.
class InputField : public Control {
public:
    static void Describe(Type<InputField>& type);

    InputField() { pressedScale = 1; }

    const std::string& GetText() const { return text; }
    /// Tells the listeners if that changes it.
    void SetText(std::string_view value);
    bool IsEditing() const { return isEditing; }
    void OnClick(const Pointer& pointer) override;

    Event<const std::string&> ValueChanged;
    Event<const std::string&> EditEnded;

protected:
    void OnCreate() override { Show(); }
    void OnDisable() override;

private:
    void OnFrame() override;

    bool WasPressedElsewhere() const;
    void EndEdit();
    void Show() const;

    std::string text;
    Ref<Text> label;
    /// Active while there is nothing else to show.
    Ref<Object> placeholder;
    Bindings onValueChanged;
    Bindings onEditEnded;

    bool isEditing = false;
};

}  // namespace engine
