#pragma once

#include <array>
#include <optional>

#include "engine/math/geometry.h"
#include "engine/scene/component.h"

namespace engine {

/// A distance for each side of a rectangle. Content writes one number for all sides, [horizontal, vertical], or
/// [left, bottom, right, top].
struct Margins {
    static void Describe(Type<Margins>& type);

    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;

    Rect Shrink(const Rect& area) const { return {area.min + Vec2(left, bottom), area.max - Vec2(right, top)}; }
    Vec2 Sum() const { return {left + right, bottom + top}; }
};

/// The room that an object takes on a canvas, y up. Its anchors are shares of the parent's rectangle, and its pivot is
/// the share of its own at which the object stands. Every change reaches the children inside the call, and writing
/// the object's position moves the rectangle. A new one fills its parent.
class Rectangle final : public Component {
public:
    static void Describe(Type<Rectangle>& type);

    /// The object's rectangle, added if it has none.
    static Ref<Rectangle> Of(Object& object);

    Vec2 AnchorMin() const { return anchorMin; }
    Vec2 AnchorMax() const { return anchorMax; }
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 Pivot() const { return pivot; }
    void SetPivot(Vec2 value);
    /// From the anchors to the pivot.
    Vec2 AnchoredPosition() const { return position; }
    void SetAnchoredPosition(Vec2 value);
    /// What it measures beyond the span of its anchors.
    Vec2 ExtraSize() const { return size; }
    void SetExtraSize(Vec2 value);
    /// Puts each side that far inside its anchor.
    void SetMargins(const Margins& margins);
    /// Stretches it over its parent, less the margins.
    void Fill(const Margins& margins = {});
    /// Sets both anchors and the pivot to one share of the parent, and places it from there.
    void Pin(Vec2 anchor, Vec2 anchoredPosition, Vec2 newSize);

    Vec2 Size() const { return actualSize; }
    /// Makes it that large, whatever its anchors span.
    void SetSize(Vec2 value);
    /// In the object's own space, where the pivot is the origin.
    Rect Area() const { return {-pivot * actualSize, (1.0f - pivot) * actualSize}; }
    /// Bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> WorldCorners() const;

    Event<> Resized;

private:
    static void Read(Rectangle& rectangle, const ContentNode& node);

    void OnAttach() override;
    void OnEnable() override { TellStack(); }
    void OnDisable() override { TellStack(); }
    void OnParentChanged() override;
    void OnTransformChanged(Object& moved) override;

    Rect ParentArea() const;
    Vec2 AnchorPoint(const Rect& parentArea) const;
    void AdoptObjectPosition();
    void Place();
    void TellStack() const;

    Vec2 anchorMin{0};
    Vec2 anchorMax{1};
    Vec2 pivot{0.5f};
    Vec2 position;
    Vec2 size;
    /// Where it last put its object. A copy inherits this, and so notices when it was instantiated elsewhere.
    std::optional<Vec2> placedAt;

    Vec2 actualSize;
    Rect placedArea;
    bool isAttached = false;
};

}  // namespace engine
