#pragma once

#include "engine/canvas/pointer.h"
#include "engine/canvas/rectangle.h"

namespace engine {

enum class JoystickAxes { Both, Horizontal, Vertical };

/// A floating stick: it appears wherever a finger comes down on its object's graphic.
class Joystick final : public Component, public PointerHandler, public DragHandler {
public:
    static void Describe(Type<Joystick>& type);

    /// Where the stick leans, with a length of 1 at most.
    Vec2 Direction() const { return direction; }
    bool IsFingerOnScreen() const { return finger.has_value(); }
    JoystickAxes Axes() const { return axes; }
    void SetAxes(JoystickAxes value);
    /// Lets go of the finger and hides the stick.
    void Reset();

    void OnPointerDown(const Pointer& pointer) override;
    void OnPointerUp(const Pointer& pointer) override;
    void OnDrag(const Pointer& pointer) override;

    /// With the new direction.
    Event<Vec2> Dragged;

private:
    void OnCreate() override { Reset(); }
    void OnDisable() override { Reset(); }

    void Lean(Vec2 lean);

    JoystickAxes axes = JoystickAxes::Both;
    /// How far the finger goes for a full lean.
    float radius = 130;
    float deadZone = 0;
    /// A child that is active under the finger, and its own child that follows the lean. Both may be left out.
    Ref<Rectangle> base;
    Ref<Rectangle> handle;

    std::optional<int> finger;
    Vec2 direction;
};

}  // namespace engine
