#pragma once

#include <optional>

#include "engine/canvas/rectangle.h"

namespace engine {

class Camera;

enum class CanvasMode {
    /// Fills the screen, over all cameras. One unit of the world is one pixel.
    Overlay,
    /// Fills a camera's picture, and stands in front of it. Without a camera it is an overlay.
    Camera,
    /// Stands in the world as its own rectangle and transform say.
    World,
};

/// How a canvas meets a screen of another shape than its reference size.
enum class ScreenMatch {
    /// Keeps the reference width, the reference height or a blend of them.
    WidthOrHeight,
    /// Is never smaller than the reference on either side.
    Expand,
    /// Is never larger.
    Shrink,
};

/// How many pixels one unit of a canvas takes.
struct CanvasScaler {
    static void Describe(Type<CanvasScaler>& type);

    Vec2 referenceSize{1080, 1920};
    ScreenMatch match = ScreenMatch::Expand;
    /// For `WidthOrHeight`: 0 keeps the width, 1 the height.
    float heightWeight = 0;

    float ScaleFor(Vec2 screenSize) const;
};

/// Shows the images and texts below it, later siblings over earlier ones, and higher orders over lower ones.
/// A canvas below another one stands by itself.
class Canvas final : public Component {
public:
    static void Describe(Type<Canvas>& type);

    CanvasMode Mode() const { return mode; }
    void SetMode(CanvasMode value);
    Ref<Camera> GetCamera() const { return camera; }
    /// A canvas in the world needs one only to catch the pointer.
    void SetCamera(Ref<Camera> value);
    float PlaneDistance() const { return planeDistance; }
    void SetPlaneDistance(float value);
    int Order() const { return order; }
    void SetOrder(int value) { order = value; }
    const CanvasScaler& Scaler() const { return scaler; }
    void SetScaler(const CanvasScaler& value);
    bool CatchesPointer() const { return catchesPointer; }
    void SetCatchesPointer(bool value) { catchesPointer = value; }

    /// The mode that it really works in.
    CanvasMode EffectiveMode() const;
    /// Pixels for each of its units; 1 in the world.
    float Scale() const;
    /// From its own space to the screen's pixels, with the perspective in w.
    Mat4 LocalToScreen() const;

    /// Where a point in the object's own space shows on the screen; none when it is on no canvas or behind the camera.
    static std::optional<Vec2> PointToScreen(const Object& object, Vec2 point);
    static std::optional<Vec2> PointFromScreen(const Object& object, Vec2 pixel);

private:
    friend class CanvasSystem;

    void OnAttach() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Takes the size of the screen and its place before it.
    void Fit();

    CanvasMode mode = CanvasMode::Overlay;
    Ref<Camera> camera;
    float planeDistance = 0;
    int order = 0;
    CanvasScaler scaler;
    bool catchesPointer = true;

    Ref<Rectangle> rectangle;
};

/// Fades, locks or lets the pointer through everything on and below its object.
class CanvasGroup final : public Component {
public:
    static void Describe(Type<CanvasGroup>& type);

    /// Whether no group on or above the object locks it.
    static bool AllowsInteraction(const Object& object);

    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = Clamp01(value); }
    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool CatchesPointer() const { return catchesPointer; }
    void SetCatchesPointer(bool value) { catchesPointer = value; }

private:
    float alpha = 1;
    bool interactable = true;
    bool catchesPointer = true;
};

/// Hides what reaches out of its rectangle from the eye and from the pointer. For canvases that fill the screen.
class Mask final : public Component {
private:
    void OnAttach() override { Rectangle::Of(Owner()); }
};

/// Stretches its rectangle over the part of the screen that no notch covers. Its parent must fill the screen.
class SafeAreaFit final : public Component {
private:
    void OnAttach() override;
    void Fit();
};

}  // namespace engine
