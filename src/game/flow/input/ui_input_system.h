#pragma once

#include <map>

#include "engine/canvas/pointer.h"
#include "engine/scene/component.h"

namespace engine {
class Joystick;
}

namespace UI_InputSystem::Base {

enum class ButtonAction { OnTouch, OnTouchTutorialPanel };
enum class JoyStickAction { Steer, Throttle, JoyDirection };

}  // namespace UI_InputSystem::Base

namespace UI_Inputs {

namespace Tools {

/// An on-screen control that serves one action.
template <class TID, class TValue>
class UIInput : public engine::Component {
public:
    virtual TID InputID() const = 0;
    virtual TValue InputValue() const = 0;
    virtual TValue InputDefaultValue() const { return {}; }
};

}  // namespace Tools

/// A button that reads as pressed for one physics step after a click or a touch, or for as long as it is held.
class UIInputButton : public Tools::UIInput<UI_InputSystem::Base::ButtonAction, bool>, public engine::PointerHandler {
public:
    enum class ButtonType { Click, Touch, Hold };

    static void Describe(engine::Type<UIInputButton>& type);

    UI_InputSystem::Base::ButtonAction InputID() const override { return buttonAction; }
    bool InputValue() const override { return isPressing; }
    void OnPointerDown(const engine::Pointer& pointer) override;
    void OnPointerUp(const engine::Pointer& pointer) override;

    /// When the finger comes down, and when it lifts.
    engine::Event<> Touched;
    engine::Event<> Clicked;

private:
    void OnDisable() override { isPressing = false; }
    void ProcessClick(bool isDown);
    engine::Routine MakeAFrameClick();

    ButtonType buttonType = ButtonType::Click;
    UI_InputSystem::Base::ButtonAction buttonAction{};
    bool isPressing = false;
};

/// Offers the stick on its own object.
class UIInputJoystick : public Tools::UIInput<UI_InputSystem::Base::JoyStickAction, engine::Vec2> {
public:
    static void Describe(engine::Type<UIInputJoystick>& type);

    UI_InputSystem::Base::JoyStickAction InputID() const override { return joystickAction; }
    engine::Vec2 InputValue() const override { return JoystickDirection(); }
    engine::Vec2 JoystickDirection() const;

private:
    void OnCreate() override;
    void OnDisable() override;

    UI_InputSystem::Base::JoyStickAction joystickAction{};
    engine::Ref<engine::Joystick> joystick;
};

}  // namespace UI_Inputs

namespace UI_InputSystem::Base {

/// Serves the on-screen controls by their actions, so that the game holds no reference into the screens. It knows the
/// controls that were active when it was created; any other action reads as at rest.
class UIInputSystem : public engine::Component {
public:
    static inline engine::Ref<UIInputSystem> ME;

    bool GetButton(ButtonAction action) const;
    engine::Vec2 GetAxis(JoyStickAction action) const;
    float GetAxisHorizontal(JoyStickAction action) const { return GetAxis(action).x; }
    float GetAxisVertical(JoyStickAction action) const { return GetAxis(action).y; }

    // But for the last, these throw for an action without a button.

    template <class Listener, class Handler>
    void AddOnClickEvent(ButtonAction action, Listener* listener, Handler handler) {
        uiButtonInputs.at(action)->Clicked.Add(listener, handler);
    }
    template <class Method>
    void RemoveOnClickEvent(ButtonAction action, const engine::Tracked* listener, Method method) {
        uiButtonInputs.at(action)->Clicked.Remove(listener, method);
    }
    template <class Listener, class Handler>
    void AddOnTouchEvent(ButtonAction action, Listener* listener, Handler handler) {
        uiButtonInputs.at(action)->Touched.Add(listener, handler);
    }
    template <class Method>
    void RemoveOnTouchEvent(ButtonAction action, const engine::Tracked* listener, Method method) {
        if (const auto button = FindButton(action)) button->Touched.Remove(listener, method);
    }

private:
    void OnCreate() override;
    void OnEnable() override;
    engine::Ref<UI_Inputs::UIInputButton> FindButton(ButtonAction action) const;

    std::map<ButtonAction, engine::Ref<UI_Inputs::UIInputButton>> uiButtonInputs;
    std::map<JoyStickAction, engine::Ref<UI_Inputs::UIInputJoystick>> uiJoySticks;
};

}  // namespace UI_InputSystem::Base
