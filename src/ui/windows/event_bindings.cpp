#include "ui/windows/event_bindings.h"

#include "engine/canvas/controls/control.h"
#include "engine/canvas/controls/dropdown.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/slider.h"

namespace Halvenir::Events {

namespace {

template <class Control, class ConfiguredEvent, class... Args>
void Bind(engine::Component& binding, engine::Event<Args...> Control::*notification, ConfiguredEvent& event) {
    event.Initialize();
    if (const auto control = binding.Get<Control>()) {
        ((*control).*notification).Add(&binding, [&event](Args... arguments) { event.Execute(arguments...); });
    }
}

}  // namespace

void ButtonEventBinding::Describe(engine::Type<ButtonEventBinding>& type) {
    type.Field("events", &ButtonEventBinding::events);
}

void ButtonEventBinding::OnCreate() {
    Bind(*this, &engine::Button::Clicked, events);
}

void ToggleEventBinding::Describe(engine::Type<ToggleEventBinding>& type) {
    type.Field("events", &ToggleEventBinding::events);
}

void ToggleEventBinding::OnCreate() {
    Bind(*this, &engine::Toggle::ValueChanged, events);
}

void SliderEventBinding::Describe(engine::Type<SliderEventBinding>& type) {
    type.Field("events", &SliderEventBinding::events);
}

void SliderEventBinding::OnCreate() {
    Bind(*this, &engine::Slider::ValueChanged, events);
}

void DropdownEventBinding::Describe(engine::Type<DropdownEventBinding>& type) {
    type.Field("events", &DropdownEventBinding::events);
}

void DropdownEventBinding::OnCreate() {
    Bind(*this, &engine::Dropdown::ValueChanged, events);
}

void InputFieldEventBinding::Describe(engine::Type<InputFieldEventBinding>& type) {
    type.Field("onValueChange", &InputFieldEventBinding::onValueChange);
    type.Field("onEndEdit", &InputFieldEventBinding::onEndEdit);
}

void InputFieldEventBinding::OnCreate() {
    Bind(*this, &engine::InputField::ValueChanged, onValueChange);
    Bind(*this, &engine::InputField::EditEnded, onEndEdit);
}

}  // namespace Halvenir::Events
