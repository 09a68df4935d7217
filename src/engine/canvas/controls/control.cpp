/*
 * Tracks presses and turns them into a scale and tint for drawing, and lets buttons and toggles
 * act on clicks. Their state is settled first; then the calls set up in content run, and the event
 * for code listeners is raised last.
 */
#include "engine/canvas/controls/control.h"

#include "engine/canvas/canvas.h"

namespace engine {

void Control::Describe(Type<Control>& type) {
    type.Field("interactable", &Control::interactable);
    type.Field("targetGraphic", &Control::targetGraphic);
    type.Field("pressedScale", &Control::pressedScale);
    type.Field("pressedTint", &Control::pressedTint);
    type.Field("fadeDuration", &Control::fadeDuration);
    type.Field("sound", &Control::sound);
    type.Method("SetInteractable", &Control::SetInteractable);
}

bool Control::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(Owner());
}

Ref<Graphic> Control::TargetGraphic() const {
    return targetGraphic ? targetGraphic : Get<Graphic>();
}

float Control::PressScale() const {
    return Lerp(1, pressedScale, PressDepth());
}

Color Control::PressTint() const {
    return Lerp(Colors::White, pressedTint, PressDepth());
}

void Control::OnPointerDown(const Pointer&) {
    // Counts the pointers, as several may press at once.
    ++pressCount;
}

void Control::OnPointerUp(const Pointer&) {
    // Only the last pointer to lift starts the fade: with two down, the first leaves the count at
    // 1. The check for zero matters because `OnDisable` may have cleared the count before a
    // pointer lifts.
    if (pressCount > 0 && --pressCount == 0) releasedAt = Time::RealNow();
}

void Control::OnDisable() {
    pressCount = 0;
}

void Control::PlaySound() const {
    Sounds::Play(sound);
}

float Control::PressDepth() const {
    if (IsPressed()) return 1;
    // Runs backwards from `fadeDuration` to 0 in real time: with 0.12 seconds, 0.06 after the
    // release gives 0.5, so a pressed scale of 0.94 is drawn as 0.97.
    return InverseLerp(fadeDuration, 0, static_cast<float>(Time::RealNow() - releasedAt));
}

void Button::Describe(Type<Button>& type) {
    type.Base<Control>();
    type.Field("onClick", &Button::onClick);
    type.Method("Click", &Button::Click);
}

void Button::Click() {
    // Content and code can call this without any pointer, so the check is made here.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    PlaySound();
    onClick.Invoke(Owner());
    Clicked.Raise();
}

void Toggle::Describe(Type<Toggle>& type) {
    type.Base<Control>();
    type.Field("isOn", &Toggle::isOn);
    type.Field("isChoice", &Toggle::isChoice);
    type.Field("onMark", &Toggle::onMark);
    type.Field("offMark", &Toggle::offMark);
    type.Field("onValueChanged", &Toggle::onValueChanged);
    type.Field("onTurnedOn", &Toggle::onTurnedOn);
    type.Method("SetOn", &Toggle::SetOn);
}

void Toggle::SetOn(bool value) {
    if (value == isOn) return;
    // State and marks change before anyone is told, so a listener that asks `IsOn` gets the new
    // value.
    SetOnSilently(value);
    onValueChanged.Invoke(Owner(), ValueOf(value));
    if (value) onTurnedOn.Invoke(Owner());
    ValueChanged.Raise(value);
}

// Sets the marks even when the value stays the same, which `OnCreate` relies on to bring them in
// line with content.
void Toggle::SetOnSilently(bool value) {
    isOn = value;
    if (onMark) onMark->SetActive(value);
    if (offMark) offMark->SetActive(!value);
}

void Toggle::OnClick(const Pointer&) {
    // A click on a choice that is already on asks for true again, and `SetOn` returns without
    // telling anyone.
    SetOn(isChoice || !isOn);
    // Afterwards, so that the switch which turns the sound on is heard.
    PlaySound();
}

}  // namespace engine
