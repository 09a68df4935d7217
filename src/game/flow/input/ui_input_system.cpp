/*
 * Turns touches on on-screen controls into values that the game can poll by action. A button keeps
 * a pressed flag that its pointer handlers drive, and a joystick passes on the direction of the
 * engine's stick. The input system collects both kinds into maps when it is created, so a control
 * must be active by then to be found.
 */
#include "game/flow/input/ui_input_system.h"

#include "core/log.h"
#include "engine/canvas/controls/joystick.h"
#include "engine/scene/scenes.h"

namespace UI_Inputs {

void UIInputButton::Describe(engine::Type<UIInputButton>& type) {
    type.Field("buttonType", &UIInputButton::buttonType);
    type.Field("buttonAction", &UIInputButton::buttonAction);
}

void UIInputButton::OnPointerDown(const engine::Pointer&) {
    ProcessClick(true);
    // Listeners are told whatever the button's type, even if ProcessClick returned early.
    Touched.Raise();
}

void UIInputButton::OnPointerUp(const engine::Pointer&) {
    ProcessClick(false);
    Clicked.Raise();
}

void UIInputButton::ProcessClick(bool isDown) {
    if (!IsActiveAndEnabled()) return;
    if (buttonType == ButtonType::Hold) {
        // A held button follows the finger directly and needs no coroutine to let go.
        isPressing = isDown;
    } else if (buttonType == (isDown ? ButtonType::Touch : ButtonType::Click)) {
        // A Touch button pulses when the finger comes down, a Click button when it lifts. The
        // opposite event does nothing to the flag.
        Start(MakeAFrameClick());
    }
}

engine::Routine UIInputButton::MakeAFrameClick() {
    isPressing = true;
    co_await engine::NextPhysicsStep();
    isPressing = false;
}

void UIInputJoystick::Describe(engine::Type<UIInputJoystick>& type) {
    type.Field("joystickAction", &UIInputJoystick::joystickAction);
}

void UIInputJoystick::OnCreate() {
    joystick = Get<engine::Joystick>();
    if (!joystick) Halvenir::Log::ErrorFormat("Couldn't find a joystick in: {0}", Name());
}

void UIInputJoystick::OnDisable() {
    // Disabling the stick in the middle of a drag must not leave it deflected.
    if (joystick) joystick->Reset();
}

engine::Vec2 UIInputJoystick::JoystickDirection() const {
    return joystick ? joystick->Direction() : InputDefaultValue();
}

}  // namespace UI_Inputs

namespace UI_InputSystem::Base {

namespace {

/// Enters every active control under its action. The first one keeps an action.
template <class Action, class Input>
void FindAvailableInputs(std::map<Action, engine::Ref<Input>>& inputs) {
    for (const engine::Ref<Input>& input : engine::Scenes::FindAll<Input>()) {
        const Action action = input->InputID();
        // emplace leaves an existing entry alone and reports false, so a duplicate is only logged.
        if (inputs.emplace(action, input).second) continue;
        Halvenir::Log::ErrorFormat(
            "Duplicates of {0} InputAction on sceneObject {1}! \n Please use only 1 input for each action!",
            engine::TypeOf<Action>().FindEnumerator(static_cast<std::int64_t>(action))->name, input->Name());
    }
}

}  // namespace

void UIInputSystem::OnCreate() {
    ME = this;
    FindAvailableInputs(uiButtonInputs);
    FindAvailableInputs(uiJoySticks);
}

void UIInputSystem::OnEnable() {
    // As a root, it is not switched off or destroyed along with a parent.
    if (Owner().Parent()) Owner().SetParent(nullptr);
}

engine::Ref<UI_Inputs::UIInputButton> UIInputSystem::FindButton(ButtonAction action) const {
    const auto found = uiButtonInputs.find(action);
    return found == uiButtonInputs.end() ? nullptr : found->second;
}

bool UIInputSystem::GetButton(ButtonAction action) const {
    const auto button = FindButton(action);
    return button && button->InputValue();
}

engine::Vec2 UIInputSystem::GetAxis(JoyStickAction action) const {
    const auto found = uiJoySticks.find(action);
    // An action without an entry and an entry whose reference is empty both read as the zero
    // vector.
    return found != uiJoySticks.end() && found->second ? found->second->InputValue() : engine::Vec2();
}

}  // namespace UI_InputSystem::Base
