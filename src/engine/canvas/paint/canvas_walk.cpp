/*
 * Walks the objects of one canvas, either to paint them or to find the one under a pixel. Painting
 * goes from parent to child and from first child to last, so later ones lie on top; the hit test
 * goes the opposite way and stops at the first match. Both carry a matrix down the tree and leave
 * out children that have a Canvas of their own. Alpha and the press effect change the painting
 * alone, so a shrunken button keeps its full hit area.
 */
#include "engine/canvas/paint/canvas_walk.h"

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/control.h"
#include "engine/canvas/paint/quad_painter.h"
#include "engine/render/camera.h"
#include "engine/runtime/log.h"

namespace engine {
namespace {

/// Images and glyphs on a canvas in the world are drawn as finely as on a screen of the reference size.
constexpr float WorldPixelsPerUnit = 1;

template <class T>
const T* Enabled(const Object& object) {
    const T* component = object.Get<T>().Get();
    return component && component->IsEnabled() ? component : nullptr;
}

bool BelongsToParentCanvas(const Object& child) {
    // A nested canvas is the root of its own walk; going into it here would paint it twice.
    return child.IsActive() && !child.Get<Canvas>();
}

Rect ClipTo(const Rectangle& mask, const Mat4& toScreen, const std::optional<Rect>& outer) {
    const Vec2 one(TransformPoint(toScreen, Vec3(mask.Area().min, 0)));
    const Vec2 other(TransformPoint(toScreen, Vec3(mask.Area().max, 0)));
    // The matrix may flip an axis, so the corners are put in order again.
    Rect own{glm::min(one, other), glm::max(one, other)};
    if (!outer) return own;
    const Vec2 min = glm::max(own.min, outer->min);
    // Masks that do not overlap give an empty rectangle, not an inverted one: 0 to 10 within 20 to
    // 30 becomes 20 to 20.
    return {min, glm::max(min, glm::min(own.max, outer->max))};
}

void ShowPress(const Control& control, QuadPainter& painter) {
    painter.tint = painter.tint * control.PressTint();
    // Once a control is switched off, everything below it stays grey.
    painter.isGrey = painter.isGrey || !control.IsSwitchedOn();
    const float scale = control.PressScale();
    if (const Ref<Rectangle> rectangle = scale != 1 ? control.Get<Rectangle>() : nullptr) {
        const Vec3 center(rectangle->Area().Center(), 0);
        // The shift keeps the centre in place: at scale 0.9 a centre of 100 goes to 10 + 90 = 100.
        painter.matrix = painter.matrix * Compose(center * (1 - scale), Quat(), Vec3(scale));
    }
}

// The painter is passed by value, so tint, grey and clip reach the object's subtree but not its
// siblings.
void PaintTree(const Object& object, QuadPainter painter, bool canClip) {
    if (const auto* group = Enabled<CanvasGroup>(object)) painter.tint.a *= group->Alpha();
    if (painter.tint.a <= 0) return;
    if (const auto* control = Enabled<Control>(object)) ShowPress(*control, painter);
    if (const auto* graphic = Enabled<Graphic>(object)) Contain(object.Name(), [&] { graphic->Paint(painter); });
    // The clip is set after the object's own graphic is painted, so a mask cuts its children and
    // not itself.
    if (canClip && Enabled<Mask>(object)) {
        painter.brush.clip = ClipTo(*object.Get<Rectangle>(), painter.matrix, painter.brush.clip);
    }

    const Mat4 matrix = painter.matrix;
    for (const auto& child : object.ChildList()) {
        if (!BelongsToParentCanvas(*child)) continue;
        // Starts from the saved matrix, or each child would add to the transform of the one before
        // it.
        painter.matrix = matrix * LocalToParent(*child);
        PaintTree(*child, painter, canClip);
    }
}

bool LetsPointerThrough(const Object& object) {
    const auto* group = Enabled<CanvasGroup>(object);
    return group && !group->CatchesPointer();
}

bool Covers(const Object& object, const Mat4& toScreen, Vec2 pixel) {
    const Ref<Rectangle> rectangle = object.Get<Rectangle>();
    const std::optional<Vec2> point = Unproject(toScreen, pixel);
    return rectangle && point && rectangle->Area().Contains(*point);
}

Ref<Object> HitTree(Object& object, const Mat4& toScreen, Vec2 pixel) {
    // Either case rules out the whole subtree, even children that reach beyond the mask.
    if (LetsPointerThrough(object) || (Enabled<Mask>(object) && !Covers(object, toScreen, pixel))) return nullptr;
    for (int i = object.ChildCount() - 1; i >= 0; --i) {
        Object& child = *object.ChildList()[i];
        if (!BelongsToParentCanvas(child)) continue;
        if (const Ref<Object> hit = HitTree(child, toScreen * LocalToParent(child), pixel)) return hit;
    }
    const auto* graphic = Enabled<Graphic>(object);
    return graphic && graphic->CatchesPointer() && Covers(object, toScreen, pixel) ? &object : nullptr;
}

}  // namespace

void PaintCanvas(const Canvas& canvas, Painter& painter, Atlas& atlas) {
    const Object& root = canvas.Owner();
    const bool isInWorld = canvas.Mode() == CanvasMode::World;
    QuadPainter quads(painter, atlas, isInWorld ? WorldPixelsPerUnit : canvas.Scale());
    quads.matrix = isInWorld ? root.LocalToWorld() : canvas.LocalToScreen();
    // PaintTree applies the root's own group, so the product starts at its parent.
    if (root.Parent()) quads.tint.a = GroupAlpha(*root.Parent());
    PaintTree(root, quads, !isInWorld);
}

Ref<Object> HitCanvas(const Canvas& canvas, Vec2 pixel) {
    if (!canvas.CatchesPointer()) return nullptr;
    if (const Ref<Camera> camera = canvas.GetCamera(); camera && canvas.Mode() != CanvasMode::Overlay) {
        // A camera that is off, or draws into a target, does not show the canvas on the screen.
        if (!camera->IsActiveAndEnabled() || camera->target) return nullptr;
    }
    for (Ref<Object> above = canvas.Owner().Parent(); above; above = above->Parent()) {
        if (LetsPointerThrough(*above)) return nullptr;
    }
    return HitTree(canvas.Owner(), canvas.LocalToScreen(), pixel);
}

float GroupAlpha(const Object& object) {
    const auto* group = Enabled<CanvasGroup>(object);
    return (group ? group->Alpha() : 1) * (object.Parent() ? GroupAlpha(*object.Parent()) : 1);
}

Mat4 LocalToParent(const Object& object) {
    return Compose(object.LocalPosition(), object.LocalRotation(), object.LocalScale());
}

std::optional<Vec2> Unproject(const Mat4& toScreen, Vec2 pixel) {
    const auto withoutDepth = [&](int column) { return Vec3(Vec2(toScreen[column]), toScreen[column].w); };
    // On the plane z = 0 the third column adds nothing, and the depth row is not needed, which
    // leaves an invertible 3 by 3 matrix unless the plane is seen edge-on or scaled to nothing.
    const glm::mat3 plane(withoutDepth(0), withoutDepth(1), withoutDepth(3));
    if (glm::determinant(plane) == 0) return std::nullopt;
    const Vec3 point = glm::inverse(plane) * Vec3(pixel, 1);
    // The inverse yields (x, y, 1) / w, so dividing by z restores the point, and a z of zero or
    // less means that it is not in front of the camera.
    return point.z > 0 ? std::optional(Vec2(point) / point.z) : std::nullopt;
}

}  // namespace engine
