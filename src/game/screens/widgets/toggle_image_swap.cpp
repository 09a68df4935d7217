/*
 * A tap flips the state, which sets the sprite and then tells the listeners.
 */
#include "game/screens/widgets/toggle_image_swap.h"

#include "engine/canvas/image.h"

void ToggleImageSwap::Describe(engine::Type<ToggleImageSwap>& type) {
    type.Base<engine::Control>();
    type.Field("spriteOn", &ToggleImageSwap::spriteOn);
    type.Field("spriteOff", &ToggleImageSwap::spriteOff);
    type.Field("isOn", &ToggleImageSwap::isOn);
}

void ToggleImageSwap::SetOn(bool value) {
    SetInitialState(value);
    // Raised last, so a listener that asks IsOn gets the new state.
    OnToggleChange.Raise(isOn);
}

void ToggleImageSwap::SetInitialState(bool value) {
    isOn = value;
    ChangeValue(value);
}

void ToggleImageSwap::ChangeValue(bool value) {
    TargetGraphic().As<engine::Image>()->SetSprite(value ? spriteOn : spriteOff);
}

void ToggleImageSwap::OnPointerUp(const engine::Pointer& pointer) {
    Control::OnPointerUp(pointer);
    // A switch that is not interactable still passes the event to the base, but makes no sound and
    // keeps its state.
    if (!IsInteractable()) return;
    PlaySound();
    SetOn(!isOn);
}
