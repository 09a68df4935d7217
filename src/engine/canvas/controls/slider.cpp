/*
 * Maps a press or drag along a track to a number and shows it by moving anchors. Pointer input and
 * range changes both go through `SetValue`, which rounds, clamps, redraws and tells the listeners
 * of a change.
 */
#include "engine/canvas/controls/slider.h"

#include "engine/canvas/canvas.h"

namespace engine {

void Slider::Describe(Type<Slider>& type) {
    type.Base<Control>();
    type.Field("value", &Slider::value);
    type.Field("min", &Slider::min);
    type.Field("max", &Slider::max);
    type.Field("wholeNumbers", &Slider::wholeNumbers);
    type.Field("fill", &Slider::fill);
    type.Field("handle", &Slider::handle);
    type.Field("onValueChanged", &Slider::onValueChanged);
    type.Method("SetValue", &Slider::SetValue);
}

void Slider::SetValue(float newValue) {
    // NaN equals nothing, itself included, so it would count as a change each time.
    if (std::isnan(newValue)) return;
    // Clamping comes after rounding, so the bounds win even if they are not whole.
    newValue = Clamp(wholeNumbers ? Round(newValue) : newValue, min, max);
    const bool isChange = std::exchange(value, newValue) != newValue;
    // Redrawn even for an unchanged value, since `SetRange` may have moved the bounds around it.
    Show();
    if (!isChange) return;
    onValueChanged.Invoke(Owner(), ValueOf(newValue));
    ValueChanged.Raise(newValue);
}

void Slider::SetRange(float newMin, float newMax) {
    min = newMin;
    max = newMax;
    SetValue(value);
}

void Slider::OnPointerDown(const Pointer& pointer) {
    Control::OnPointerDown(pointer);
    OnDrag(pointer);
}

void Slider::OnDrag(const Pointer& pointer) {
    Object& track = handle ? *handle->Owner().Parent() : Owner();
    const Rect area = Rectangle::Of(track)->Area();
    if (const std::optional<Vec2> point = Canvas::PointFromScreen(track, pointer.position)) {
        // On a track from -100 to 100 with a range of 0 to 10, a press at -40 is a share of 0.3
        // and gives 3.
        SetValue(Lerp(min, max, InverseLerp(area.min.x, area.max.x, point->x)));
    }
}

void Slider::Show() const {
    const float share = InverseLerp(min, max, value);
    if (fill) fill->SetAnchors(fill->AnchorMin(), {share, fill->AnchorMax().y});
    if (handle) handle->SetAnchors({share, handle->AnchorMin().y}, {share, handle->AnchorMax().y});
}

}  // namespace engine
