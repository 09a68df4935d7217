#pragma once

#include "engine/canvas/controls/control.h"

namespace engine {

/// Picks a number by a press or a drag along its width.
class Slider : public Control, public DragHandler {
public:
    static void Describe(Type<Slider>& type);

    Slider() { pressedScale = 1; }

    float GetValue() const { return value; }
    /// Keeps the value in range, and tells the listeners if it changed.
    void SetValue(float newValue);
    void SetRange(float newMin, float newMax);

    void OnPointerDown(const Pointer& pointer) override;
    void OnDrag(const Pointer& pointer) override;

    Event<float> ValueChanged;

protected:
    void OnCreate() override { Show(); }

private:
    void Show() const;

    float value = 0;
    float min = 0;
    float max = 1;
    bool wholeNumbers = false;
    /// Its right anchor follows the value.
    Ref<Rectangle> fill;
    /// Both its horizontal anchors follow the value. Its parent is the track.
    Ref<Rectangle> handle;
    Bindings onValueChanged;
};

}  // namespace engine
