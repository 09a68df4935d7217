#pragma once

#include <array>
#include <span>

#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace engine {

class Environment;
class Texture;

/// The six planes around what a camera sees.
class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Mat4& viewProjection);

    bool Contains(const Vec3& point) const { return Intersects({point, point}); }
    bool Intersects(const Bounds& bounds) const;

private:
    std::array<Vec4, 6> planes{};
};

/// What a camera starts its picture with.
enum class CameraClear {
    Sky,
    Color,
    /// Keeps the picture of the cameras before it, and draws over it.
    Depth,
};

/// Draws the scenes as seen along its object's z axis, for as long as it is enabled.
class Camera : public Component {
public:
    static void Describe(Type<Camera>& type);

    /// The first enabled camera whose object is tagged "MainCamera".
    static Ref<Camera> Main();

    /// The size of its picture: that of its target, or else of the screen.
    Int2 PixelSize() const;
    Mat4 Projection() const;
    Mat4 ViewProjection() const;
    Frustum ViewFrustum() const { return Frustum(ViewProjection()); }

    /// Pixels from the bottom left corner in x and y, and metres in front of the camera in z.
    Vec3 WorldToScreen(const Vec3& point) const;
    Vec3 ScreenToWorld(const Vec3& point) const;
    Ray ScreenRay(Vec2 pixel) const;

    /// Degrees from the bottom of the picture to its top.
    float fieldOfView = 60;
    /// In a picture narrower than this the view grows taller instead of losing its sides.
    float narrowestAspect = 9.0f / 16;
    bool orthographic = false;
    /// Half the height of an orthographic view.
    float orthographicSize = 5;
    float nearPlane = 0.3f;
    float farPlane = 1000;

    /// Cameras draw in rising order of depth.
    float depth = 0;
    CameraClear clear = CameraClear::Sky;
    Color background = Colors::Black;
    /// Whether it smooths edges at high quality. One that clears only depth never does.
    bool multisampling = true;
    LayerMask layers = LayerMask::Everything();
    /// How far it sees each layer; 0, or no entry, means up to the far plane.
    std::vector<float> cullDistances;
    /// Measures those distances from the camera instead of along its view.
    bool sphericalCull = false;

    /// A render target to draw into instead of the screen.
    std::shared_ptr<Texture> target;
    /// Its own light and sky, in place of the current ones.
    Ref<Environment> environment;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
