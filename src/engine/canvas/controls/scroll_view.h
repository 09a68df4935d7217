#pragma once

#include "engine/canvas/pointer.h"
#include "engine/canvas/rectangle.h"

namespace engine {

/// Lets a drag move a child that is larger than its own rectangle, on each axis on which it is. The child glides on
/// after a flick. It goes with a `Mask`, and with an `Image` that catches the pointer between the items.
class ScrollView final : public Component, public DragHandler {
public:
    static void Describe(Type<ScrollView>& type);

    /// Brings a descendant of the content as near to the middle as the content's edges allow.
    void CenterOn(const Object& item);

    void OnDragBegin(const Pointer& pointer) override;
    void OnDrag(const Pointer& pointer) override;
    void OnDragEnd(const Pointer& pointer) override;

private:
    void OnAttach() override { Rectangle::Of(Owner()); }
    void OnLateFrame() override;
    void OnDisable() override;

    void Scroll(Vec2 distance);

    Ref<Rectangle> content;
    /// The share of its speed that a glide keeps after a second.
    float glide = 0.05f;

    Vec2 velocity;
    Vec2 dragged;
    bool isHeld = false;
};

}  // namespace engine
