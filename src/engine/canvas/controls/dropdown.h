#pragma once

#include "engine/canvas/controls/control.h"

namespace engine {

class Text;

/// Picks one of several texts from a list that a click opens.
class Dropdown : public Control {
public:
    static void Describe(Type<Dropdown>& type);

    Dropdown() { pressedScale = 1; }

    const std::vector<std::string>& Options() const { return options; }
    void SetOptions(std::vector<std::string> newOptions);
    int GetValue() const { return value; }
    /// Keeps the index in range, and tells the listeners if it changed.
    void SetValue(int index);
    void OnClick(const Pointer& pointer) override;

    Event<int> ValueChanged;

protected:
    void OnCreate() override { ShowCaption(); }
    void OnDisable() override;

private:
    void Open();
    void Close();
    void ShowCaption() const;

    std::vector<std::string> options;
    int value = 0;
    Ref<Text> caption;
    /// An inactive button with a text, copied for each option. Its parent is the list, which is active while open.
    Ref<Button> item;
    Bindings onValueChanged;

    std::vector<Ref<Button>> openItems;
};

}  // namespace engine
