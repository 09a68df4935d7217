/*
 * Turns one finger's drag into a direction of length 1 at most. The first finger down owns the
 * stick until it lifts or `Reset` runs, and others are ignored meanwhile. `Lean` applies axes,
 * dead zone and limit, and moves the handle to match.
 */
#include "engine/canvas/controls/joystick.h"

#include "engine/canvas/canvas.h"

namespace engine {

void Joystick::Describe(Type<Joystick>& type) {
    type.Field("axes", &Joystick::axes);
    type.Field("radius", &Joystick::radius);
    type.Field("deadZone", &Joystick::deadZone);
    type.Field("base", &Joystick::base);
    type.Field("handle", &Joystick::handle);
}

void Joystick::SetAxes(JoystickAxes value) {
    axes = value;
    // Drops the part of the current lean that the new axes forbid, without raising `Dragged`.
    Lean(direction);
}

void Joystick::Reset() {
    finger.reset();
    Lean({});
    if (base) base->Owner().SetActive(false);
}

void Joystick::OnPointerDown(const Pointer& pointer) {
    const std::optional<Vec2> point = Canvas::PointFromScreen(Owner(), pointer.position);
    if (finger || !point) return;
    finger = pointer.finger;
    if (!base) return;
    base->Owner().SetLocalPosition(Vec3(*point, 0));
    base->Owner().SetActive(true);
}

void Joystick::OnPointerUp(const Pointer& pointer) {
    if (finger == pointer.finger) Reset();
}

void Joystick::OnDrag(const Pointer& pointer) {
    const std::optional<Vec2> from = Canvas::PointFromScreen(Owner(), pointer.pressPosition);
    const std::optional<Vec2> to = Canvas::PointFromScreen(Owner(), pointer.position);
    if (finger != pointer.finger || !from || !to) return;
    // With a radius of 130, a drag of 65 units gives 0.5, and one of 260 gives 2, which `Lean`
    // cuts to 1. The lower bound of 1 prevents a division by zero.
    Lean((*to - *from) / std::max(radius, 1.0f));
    Dragged.Raise(direction);
}

void Joystick::Lean(Vec2 lean) {
    if (axes == JoystickAxes::Horizontal) lean.y = 0;
    if (axes == JoystickAxes::Vertical) lean.x = 0;
    // Measured after the barred axis is cleared, so sideways motion cannot lift a vertical stick
    // over the dead zone.
    direction = Length(lean) > deadZone ? ClampLength(lean, 1) : Vec2();
    if (handle) handle->SetAnchoredPosition(direction * radius);
}

}  // namespace engine
