/*
 * Fits canvases to the screen or to a camera's picture and converts points between an object's
 * space and screen pixels. A scaler turns the picture's size into pixels per unit, from which a
 * canvas derives its rectangle, pose and scale, again whenever the screen or one of the settings
 * behind them changes. Conversions climb from an object to its nearest canvas and join the
 * transforms on the way. Canvas groups are likewise searched upwards for a lock.
 */
#include "engine/canvas/canvas.h"

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/paint/canvas_walk.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

std::optional<Mat4> ToScreen(const Object& object) {
    // The nearest canvas ends the climb, so a nested one ignores those above it. Without any the
    // result is empty.
    if (const Ref<Canvas> canvas = object.Get<Canvas>()) return canvas->LocalToScreen();
    const std::optional<Mat4> outer = object.Parent() ? ToScreen(*object.Parent()) : std::nullopt;
    return outer ? std::optional(*outer * LocalToParent(object)) : std::nullopt;
}

Vec2 PixelSize(const Canvas& canvas) {
    // The effective mode is `Camera` only when there is a camera, so it can be dereferenced.
    return canvas.EffectiveMode() == CanvasMode::Camera ? canvas.GetCamera()->PixelSize() : Screen::Size();
}

float ViewHeight(const Camera& camera, float distance) {
    const auto height = static_cast<float>(camera.PixelSize().y);
    // An orthographic projection scales y by 2 / height, so 0.2 there means 10 units, at any
    // distance.
    if (camera.orthographic) return 2 / camera.Projection()[1][1];
    return Distance(camera.ScreenToWorld({0, 0, distance}), camera.ScreenToWorld({0, height, distance}));
}

}  // namespace

void CanvasScaler::Describe(Type<CanvasScaler>& type) {
    type.Field("referenceSize", &CanvasScaler::referenceSize);
    type.Field("match", &CanvasScaler::match);
    type.Field("heightWeight", &CanvasScaler::heightWeight);
}

float CanvasScaler::ScaleFor(Vec2 screenSize) const {
    // For a reference of 1080 x 1920, a screen of 1080 x 2400 has the ratios 1 and 1.25. `Expand`
    // takes 1 and gives 1080 x 2400 units; `Shrink` takes 1.25 and gives 864 x 1920. The lower
    // limit of 1 avoids a division by zero.
    const Vec2 ratio = glm::max(screenSize, 1.0f) / glm::max(referenceSize, 1.0f);
    if (match == ScreenMatch::Expand) return std::min(ratio.x, ratio.y);
    if (match == ScreenMatch::Shrink) return std::max(ratio.x, ratio.y);
    return std::pow(ratio.x, 1 - Clamp01(heightWeight)) * std::pow(ratio.y, Clamp01(heightWeight));
}

void Canvas::Describe(Type<Canvas>& type) {
    type.Field("mode", &Canvas::mode);
    type.Field("camera", &Canvas::camera);
    type.Field("planeDistance", &Canvas::planeDistance);
    type.Field("order", &Canvas::order);
    type.Field("scaler", &Canvas::scaler);
    type.Field("catchesPointer", &Canvas::catchesPointer);
}

void Canvas::SetMode(CanvasMode value) {
    mode = value;
    Fit();
}

void Canvas::SetCamera(Ref<Camera> value) {
    camera = value;
    Fit();
}

void Canvas::SetPlaneDistance(float value) {
    planeDistance = value;
    Fit();
}

void Canvas::SetScaler(const CanvasScaler& value) {
    scaler = value;
    Fit();
}

CanvasMode Canvas::EffectiveMode() const {
    return mode == CanvasMode::Camera && !camera ? CanvasMode::Overlay : mode;
}

float Canvas::Scale() const {
    return mode == CanvasMode::World ? 1 : scaler.ScaleFor(PixelSize(*this));
}

Mat4 Canvas::LocalToScreen() const {
    const Vec3 middle(PixelSize(*this) / 2.0f, 0);
    if (mode != CanvasMode::World) return Compose(middle, Quat(), {Scale(), Scale(), 0});
    // A zero matrix makes w 0, which `PointToScreen` takes as not visible.
    if (!camera) return Mat4(0);
    // Read from the right: to the world, to clip space, then from -1..1 to pixels. At a width of
    // 1000, -1 becomes 0 and 1 becomes 1000 once divided by w.
    return Compose(middle, Quat(), middle) * camera->ViewProjection() * Owner().LocalToWorld();
}

std::optional<Vec2> Canvas::PointToScreen(const Object& object, Vec2 point) {
    const Vec4 projected = ToScreen(object).value_or(Mat4(0)) * Vec4(point, 0, 1);
    return projected.w > 0 ? std::optional(Vec2(projected) / projected.w) : std::nullopt;
}

std::optional<Vec2> Canvas::PointFromScreen(const Object& object, Vec2 pixel) {
    return Unproject(ToScreen(object).value_or(Mat4(0)), pixel);
}

void Canvas::OnAttach() {
    // Must come before `Fit`, which does nothing without a rectangle. Settings made earlier take
    // effect here.
    rectangle = Rectangle::Of(Owner());
    Screen::Changed.Add(this, &Canvas::Fit);
    Fit();
}

void Canvas::OnEnable() {
    CanvasSystem::Current().Add(*this);
    Fit();
}

void Canvas::OnDisable() {
    CanvasSystem::Current().Remove(*this);
}

void Canvas::Fit() {
    if (!rectangle || mode == CanvasMode::World) return;
    const Vec2 pixels = PixelSize(*this);
    const Vec2 size = pixels / Scale();
    if (size != rectangle->Size() || rectangle->Pivot() != Vec2(0.5f)) rectangle->Pin(Vec2(0.5f), {}, size);

    Object& object = Owner();
    // An overlay's centre lies at half the screen's pixels, since it has one world unit per pixel.
    Vec3 position(pixels / 2.0f, 0);
    Quat rotation;
    float scale = Scale();
    if (EffectiveMode() == CanvasMode::Camera) {
        position = camera->Owner().Position() + camera->Owner().Forward() * planeDistance;
        rotation = camera->Owner().Rotation();
        // World units per canvas unit: a view 10 units high over a canvas of 1920 gives about
        // 0.005. The near plane is the least distance, since a perspective view has no height at 0
        // and the scale would vanish.
        scale = ViewHeight(*camera, std::max(planeDistance, camera->nearPlane)) / size.y;
    }
    // Pose and scale are written only when they differ, so an unchanged fit leaves the object
    // untouched.
    if (position != object.Position() || rotation != object.Rotation()) object.SetPose(position, rotation);
    if (Vec3(scale) != object.LocalScale()) object.SetLocalScale(Vec3(scale));
}

void CanvasGroup::Describe(Type<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha);
    type.Field("interactable", &CanvasGroup::interactable);
    type.Field("catchesPointer", &CanvasGroup::catchesPointer);
    type.Method("SetAlpha", &CanvasGroup::SetAlpha);
    type.Method("SetInteractable", &CanvasGroup::SetInteractable);
}

bool CanvasGroup::AllowsInteraction(const Object& object) {
    const Ref<CanvasGroup> group = object.Get<CanvasGroup>();
    // One enabled group that locks settles it, and no group further up or down can unlock it
    // again. Disabled groups are passed over.
    if (group && group->IsEnabled() && !group->interactable) return false;
    return !object.Parent() || AllowsInteraction(*object.Parent());
}

void SafeAreaFit::OnAttach() {
    Screen::Changed.Add(this, &SafeAreaFit::Fit);
    Fit();
}

void SafeAreaFit::Fit() {
    const Vec2 screen = Screen::Size();
    // Anchors are shares of the parent: a safe area from y 120 to 2280 on a screen 2400 high gives
    // 0.05 and 0.95.
    Rectangle::Of(Owner())->SetAnchors(Screen::SafeArea().min / screen, Screen::SafeArea().max / screen);
}

}  // namespace engine
