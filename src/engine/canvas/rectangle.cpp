/*
 * Works out an object's place and size on a canvas from its anchors, pivot, anchored position and
 * extra size. The setters store fields and end in `Place`, which moves the object and, if its area
 * changed, places the child rectangles, raises `Resized` and tells the parent's stack.
 * `AdoptObjectPosition` goes the other way and turns a position written from outside into an
 * anchored one. Both compare or set `placedAt`, which tells such a write from their own.
 */
#include "engine/canvas/rectangle.h"

#include "engine/canvas/alignment.h"
#include "engine/canvas/stack.h"
#include "engine/content/content_node.h"

namespace engine {
namespace {

/// In pixels of a canvas, which is some thousand across: a window placed or sized beyond this could never be seen
/// whole, nor answered.
constexpr NumberRange LayoutRange{-100'000, 100'000};

void ReadMargins(Margins& margins, const ContentNode& node) {
    node.CheckRange(LayoutRange, "margins");
    if (node.IsRecord()) return node.ReadFields(ValueOf(margins));
    const auto sides = node.IsNumber() ? std::vector{node.As<float>()} : node.As<std::vector<float>>();
    const std::size_t count = sides.size();
    if (count != 1 && count != 2 && count != 4) node.Fail("margins are one, two or four numbers");
    // The remainder repeats short lists: [10, 20] gives left 10, bottom 20, right 10 and top 20,
    // and a single number lands on all four sides.
    margins = {sides[0], sides[1 % count], sides[2 % count], sides[3 % count]};
}

/// A side of the size that content leaves null is stretched.
void ReadSize(const ContentNode& node, Vec2& size, glm::bvec2& isStretched) {
    node.CheckRange(LayoutRange, "size");
    if (node.IsList() && node.Items().size() != 2) node.Fail("a size is [width, height]");
    for (int axis = 0; axis < 2; ++axis) {
        const ContentNode& side = node.IsList() ? node.Items()[axis] : node;
        // A null side leaves `size` as it was: [null, 80] stretches the width and sets the height
        // to 80.
        isStretched[axis] = side.IsNull();
        if (!side.IsNull()) size[axis] = side.As<float>();
    }
}

}  // namespace

void Margins::Describe(Type<Margins>& type) {
    type.Field("left", &Margins::left);
    type.Field("bottom", &Margins::bottom);
    type.Field("right", &Margins::right);
    type.Field("top", &Margins::top);
    type.ReadsContentWith(&ReadMargins);
}

void Rectangle::Describe(Type<Rectangle>& type) {
    type.Field("anchorMin", &Rectangle::anchorMin);
    type.Field("anchorMax", &Rectangle::anchorMax);
    type.Field("pivot", &Rectangle::pivot);
    type.Field("position", &Rectangle::position).Attribute(LayoutRange);
    type.Field("size", &Rectangle::size).Attribute(LayoutRange);
    type.Field("placedAt", &Rectangle::placedAt);
    type.Method("SetAnchoredPosition", &Rectangle::SetAnchoredPosition);
    type.Method("SetSize", &Rectangle::SetSize);
    type.ReadsContentWith(&Rectangle::Read);
}

void Rectangle::Read(Rectangle& rectangle, const ContentNode& node) {
    glm::bvec2 isStretched(true);
    if (const ContentNode* size = node.Find("size")) ReadSize(*size, rectangle.size, isStretched);
    if (const ContentNode* anchor = node.Find("anchor")) {
        rectangle.pivot = anchor->IsText() ? ToShare(anchor->As<Alignment>()) : anchor->As<Vec2>();
    }
    // A stretched axis gets anchors 0 and 1, any other has both at the pivot. With pivot (0.5, 1)
    // and only the width stretched, they become (0, 1) and (1, 1).
    rectangle.anchorMin = glm::mix(rectangle.pivot, Vec2(0), isStretched);
    rectangle.anchorMax = glm::mix(rectangle.pivot, Vec2(1), isStretched);

    // Read after the anchors are derived, so that an `anchorMin` or `pivot` written out overrides
    // the shorthand.
    ContentNode fields = node;
    for (const char* shorthand : {"size", "anchor", "margins"}) fields.Remove(shorthand);
    fields.ReadFields(ValueOf(rectangle));

    // Last, because the shift needs the final pivot. A fixed axis keeps its size and only moves:
    // by the left margin at pivot 0, back by the right one at pivot 1.
    if (const ContentNode* written = node.Find("margins")) {
        const auto margins = written->As<Margins>();
        rectangle.size -= margins.Sum() * Vec2(isStretched);
        rectangle.position += Vec2(margins.left, margins.bottom) - margins.Sum() * rectangle.pivot;
    }
}

Ref<Rectangle> Rectangle::Of(Object& object) {
    const Ref<Rectangle> existing = object.Get<Rectangle>();
    if (!existing) return object.Add<Rectangle>();
    // A component that is listed before its rectangle asks before that was attached.
    existing->OnAttach();
    return existing;
}

void Rectangle::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    Place();
}

void Rectangle::SetPivot(Vec2 value) {
    pivot = value;
    Place();
}

void Rectangle::SetAnchoredPosition(Vec2 value) {
    position = value;
    Place();
}

void Rectangle::SetExtraSize(Vec2 value) {
    size = value;
    Place();
}

void Rectangle::SetMargins(const Margins& margins) {
    // In a parent 200 wide with anchors 0 and 1, pivot 0.5, left 10 and right 30, the extra size
    // is -40 and the position 10 - 20 = -10, so it reaches from 10 to 170.
    size = -margins.Sum();
    position = Vec2(margins.left, margins.bottom) + size * pivot;
    Place();
}

void Rectangle::Fill(const Margins& margins) {
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    SetMargins(margins);
}

void Rectangle::Pin(Vec2 anchor, Vec2 anchoredPosition, Vec2 newSize) {
    anchorMin = anchorMax = pivot = anchor;
    position = anchoredPosition;
    SetExtraSize(newSize);
}

void Rectangle::SetSize(Vec2 value) {
    // Takes off what the anchors span now: 300 in a parent 400 wide with anchors 0 and 1 stores
    // -100. If the parent is resized later, this one still follows.
    SetExtraSize(value - ParentArea().Size() * (anchorMax - anchorMin));
}

std::array<Vec3, 4> Rectangle::WorldCorners() const {
    const auto [min, max] = Area();
    const auto corner = [this](float x, float y) { return Owner().PointToWorld({x, y, 0}); };
    return {corner(min.x, min.y), corner(min.x, max.y), corner(max.x, max.y), corner(max.x, min.y)};
}

void Rectangle::OnAttach() {
    if (std::exchange(isAttached, true)) return;
    WatchTransform();
    // Must precede `Place`, which would move a copy back to the spot that it inherited.
    AdoptObjectPosition();
    Place();
}

void Rectangle::OnParentChanged() {
    // A move that leaves the local position as it was keeps the anchored position; any other keeps the place.
    AdoptObjectPosition();
    Place();
    // `Place` tells the stack only when the area changed, but the new parent's stack has to make
    // room regardless.
    TellStack();
}

void Rectangle::OnTransformChanged(Object& moved) {
    if (&moved == &Owner()) AdoptObjectPosition();
}

Rect Rectangle::ParentArea() const {
    const Ref<Object> parent = Owner().Parent();
    const Ref<Rectangle> outer = parent ? parent->Get<Rectangle>() : nullptr;
    return outer ? outer->Area() : Rect();
}

Vec2 Rectangle::AnchorPoint(const Rect& parentArea) const {
    return parentArea.min + parentArea.Size() * (anchorMin + (anchorMax - anchorMin) * pivot);
}

void Rectangle::AdoptObjectPosition() {
    const Vec2 objectPosition(Owner().LocalPosition());
    if (!placedAt || objectPosition == *placedAt) return;
    placedAt = objectPosition;
    position = objectPosition - AnchorPoint(ParentArea());
}

void Rectangle::Place() {
    if (!isAttached) return;
    const Rect parentArea = ParentArea();
    actualSize = parentArea.Size() * (anchorMax - anchorMin) + size;
    // Set before the object moves, so that `OnTransformChanged` recognises the position as its own
    // and adopts nothing.
    placedAt = AnchorPoint(parentArea) + position;
    const Vec3 objectPosition(*placedAt, Owner().LocalPosition().z);
    if (objectPosition != Owner().LocalPosition()) Owner().SetLocalPosition(objectPosition);

    // Children stand in this object's space, so a mere move leaves them right and the descent ends
    // here.
    if (Area() == placedArea) return;
    // Noted before the listeners run, since one of them may resize this rectangle and so enter
    // `Place` again.
    placedArea = Area();
    for (int i = 0; i < Owner().ChildCount(); ++i) {
        if (const Ref<Rectangle> inner = Owner().Child(i)->Get<Rectangle>()) inner->Place();
    }
    Resized.Raise();
    TellStack();
}

void Rectangle::TellStack() const {
    const Ref<Object> parent = Owner().Parent();
    if (const Ref<Stack> stack = parent ? parent->Get<Stack>() : nullptr) stack->ArrangeSoon();
}

}  // namespace engine
