#include "engine/canvas/controls/scroll_view.h"

#include "engine/canvas/canvas.h"

namespace engine {
namespace {

/// Units a second below which a glide ends.
constexpr float SlowestGlide = 5;
/// The seconds over which the finger's speed is averaged.
constexpr float SpeedMemory = 0.06f;

}  // namespace

void ScrollView::Describe(Type<ScrollView>& type) {
    type.Field("content", &ScrollView::content);
    type.Field("glide", &ScrollView::glide);
}

void ScrollView::CenterOn(const Object& item) {
    velocity = {};
    if (!content) return;
    // Through local poses, which also holds while a transition has scaled the view to nothing.
    const Ref<Rectangle> rectangle = item.Get<Rectangle>();
    Vec3 point(rectangle ? rectangle->Area().Center() : Vec2(), 0);
    for (const Object* object = &item; object && object != &Owner(); object = object->Parent().Get()) {
        point = object->LocalPosition() + object->LocalRotation() * (object->LocalScale() * point);
    }
    Scroll(Get<Rectangle>()->Area().Center() - Vec2(point));
}

void ScrollView::OnDragBegin(const Pointer&) {
    isHeld = true;
    velocity = {};
}

void ScrollView::OnDrag(const Pointer& pointer) {
    const std::optional<Vec2> from = Canvas::PointFromScreen(Owner(), pointer.position - pointer.delta);
    const std::optional<Vec2> to = Canvas::PointFromScreen(Owner(), pointer.position);
    if (from && to) dragged += *to - *from;
}

void ScrollView::OnDragEnd(const Pointer&) {
    isHeld = false;
}

void ScrollView::OnLateFrame() {
    const float seconds = Time::RealDelta();
    if (!content || seconds <= 0) return;
    if (isHeld || dragged != Vec2(0)) {
        velocity = Lerp(velocity, dragged / seconds, seconds / SpeedMemory);
        Scroll(std::exchange(dragged, {}));
    } else {
        velocity = Length(velocity) > SlowestGlide ? velocity * std::pow(Clamp01(glide), seconds) : Vec2();
        Scroll(velocity * seconds);
    }
}

void ScrollView::OnDisable() {
    isHeld = false;
    velocity = dragged = {};
}

void ScrollView::Scroll(Vec2 distance) {
    const Rect view = Get<Rectangle>()->Area();
    const Vec2 position(content->Owner().LocalPosition());
    const Vec2 least = view.max - content->Area().max - position;
    const Vec2 most = view.min - content->Area().min - position;
    // Content that fits has nowhere to scroll, and goes back to its anchors.
    for (int axis = 0; axis < 2; ++axis) {
        const bool fits = least[axis] >= most[axis];
        distance[axis] = fits ? -content->AnchoredPosition()[axis] : Clamp(distance[axis], least[axis], most[axis]);
    }
    if (distance != Vec2(0)) content->SetAnchoredPosition(content->AnchoredPosition() + distance);
}

}  // namespace engine
