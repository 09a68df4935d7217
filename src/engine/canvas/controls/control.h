#pragma once

#include "engine/audio/sounds.h"
#include "engine/canvas/controls/binding.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/pointer.h"

namespace engine {

/// The base of what a player presses. While pressed it is drawn smaller and darker, children included, and while
/// switched off it is drawn grey; neither touches its transform or its colours.
class Control : public Component, public PointerHandler {
public:
    static void Describe(Type<Control>& type);

    /// Its own switch and those of the groups above it.
    bool IsInteractable() const override;
    /// Its own switch alone.
    bool IsSwitchedOn() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool IsPressed() const { return pressCount > 0; }
    /// The graphic that stands for it: the one that content names, else that of its own object.
    Ref<Graphic> TargetGraphic() const;

    /// How it is to be drawn at this moment.
    float PressScale() const;
    Color PressTint() const;

    void OnPointerDown(const Pointer& pointer) override;
    void OnPointerUp(const Pointer& pointer) override;

protected:
    void OnDisable() override;
    void PlaySound() const;

    float pressedScale = 0.94f;
    Color pressedTint{0.86f, 0.86f, 0.86f, 1};

private:
    /// 1 while pressed, falling to 0 afterwards.
    float PressDepth() const;

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    float fadeDuration = 0.12f;
    SoundId sound;

    int pressCount = 0;
    double releasedAt = -Infinity;
};

class Button : public Control {
public:
    static void Describe(Type<Button>& type);

    /// Does what a click does, if the button is active and interactable.
    void Click();
    void OnClick(const Pointer&) override { Click(); }

    Event<> Clicked;

private:
    Bindings onClick;
};

/// A switch that a click flips.
class Toggle : public Control {
public:
    static void Describe(Type<Toggle>& type);

    bool IsOn() const { return isOn; }
    /// Tells the listeners if that changes it.
    void SetOn(bool value);
    void SetOnSilently(bool value);
    void OnClick(const Pointer& pointer) override;

    Event<bool> ValueChanged;

protected:
    void OnCreate() override { SetOnSilently(isOn); }

private:
    bool isOn = false;
    /// For one of several choices: a click can only turn it on.
    bool isChoice = false;
    /// Active while it is on, and while it is off.
    Ref<Object> onMark;
    Ref<Object> offMark;
    Bindings onValueChanged;
    Bindings onTurnedOn;
};

}  // namespace engine
