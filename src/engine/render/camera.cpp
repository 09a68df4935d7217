/*
 * Turns a camera's settings into matrices, a frustum for culling, and conversions between pixels
 * and world points. The conversions share `Projection` and `PixelSize`, so they follow the
 * target's size and undo each other. Enabling and disabling keeps the list that `Main` searches.
 */
#include "engine/render/camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/matrix.hpp>

#include "engine/platform/screen.h"
#include "engine/render/environment.h"
#include "engine/render/frame/enabled.h"
#include "engine/render/texture.h"

namespace engine {

Frustum::Frustum(const Mat4& viewProjection) {
    // glm indexes columns, so the transpose makes rows available. A point is inside when x, y and
    // z lie between -w and w; row 3 plus row 0, for instance, tests w + x >= 0. The planes are not
    // normalised, so only the sign of a result has meaning.
    const Mat4 rows = glm::transpose(viewProjection);
    planes = {rows[3] + rows[2], rows[3] - rows[2], rows[3] + rows[0],
              rows[3] - rows[0], rows[3] + rows[1], rows[3] - rows[1]};
}

bool Frustum::Intersects(const Bounds& bounds) const {
    return !bounds.IsEmpty() && std::ranges::all_of(planes, [&](const Vec4& plane) {
        // The corner farthest along the plane's normal. If even that lies behind, the whole box is
        // outside. A box near an edge of the frustum may pass without being visible.
        const Vec4 innermost(plane.x > 0 ? bounds.max.x : bounds.min.x, plane.y > 0 ? bounds.max.y : bounds.min.y,
                             plane.z > 0 ? bounds.max.z : bounds.min.z, 1);
        return Dot(plane, innermost) >= 0;
    });
}

void Camera::Describe(Type<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView);
    type.Field("narrowestAspect", &Camera::narrowestAspect);
    type.Field("orthographic", &Camera::orthographic);
    type.Field("orthographicSize", &Camera::orthographicSize);
    type.Field("nearPlane", &Camera::nearPlane);
    type.Field("farPlane", &Camera::farPlane);
    type.Field("depth", &Camera::depth);
    type.Field("clear", &Camera::clear);
    type.Field("background", &Camera::background);
    type.Field("multisampling", &Camera::multisampling);
    type.Field("layers", &Camera::layers);
    type.Field("cullDistances", &Camera::cullDistances);
    type.Field("sphericalCull", &Camera::sphericalCull);
    type.Field("target", &Camera::target);
    type.Field("environment", &Camera::environment);
}

Ref<Camera> Camera::Main() {
    for (Camera* camera : Enabled<Camera>) {
        if (camera->Owner().HasTag("MainCamera")) return camera;
    }
    return nullptr;
}

Int2 Camera::PixelSize() const {
    return target ? Int2(target->Width(), target->Height()) : Screen::Size();
}

Mat4 Camera::Projection() const {
    // Floats keep the division below from truncating: 1920 by 1080 must give 1.78, not 1.
    const Vec2 size = PixelSize();
    const float aspect = size.x / size.y;
    if (orthographic) {
        const float halfWidth = orthographicSize * aspect;
        return glm::orthoLH_NO(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearPlane, farPlane);
    }
    // At 60 degrees and an aspect of 0.45, the factor is 0.5625 / 0.45 = 1.25, which widens the
    // vertical angle to about 72 degrees. The clamp keeps the tangent finite and positive.
    const float halfHeight =
        std::tan(ToRadians(Clamp(fieldOfView, 1, 179)) / 2) * std::max(narrowestAspect / aspect, 1.0f);
    return glm::perspectiveLH_NO(2 * std::atan(halfHeight), aspect, nearPlane, farPlane);
}

Mat4 Camera::ViewProjection() const {
    // The object's scale is left out, so scaling it does not distort the view.
    return Projection() * glm::inverse(Compose(Owner().Position(), Owner().Rotation(), Vec3(1)));
}

Vec3 Camera::WorldToScreen(const Vec3& point) const {
    const Vec3 local = Owner().DirectionToLocal(point - Owner().Position());
    const Vec4 clip = Projection() * Vec4(local, 1);
    // In perspective, w is 0 for a point level with the camera; it maps to the centre of the
    // picture.
    const Vec2 flat = clip.w == 0 ? Vec2() : Vec2(clip) / clip.w;
    return {(flat + 1.0f) * 0.5f * Vec2(PixelSize()), local.z};
}

Vec3 Camera::ScreenToWorld(const Vec3& point) const {
    const Mat4 projection = Projection();
    const Vec2 flat = Vec2(point) / Vec2(PixelSize()) * 2.0f - 1.0f;
    // Dividing by the projection's diagonal gives the offset at depth 1. In perspective it grows
    // with depth, in an orthographic view it does not.
    const Vec2 across = flat / Vec2(projection[0][0], projection[1][1]) * (orthographic ? 1 : point.z);
    return Owner().Position() + Owner().DirectionToWorld({across, point.z});
}

Ray Camera::ScreenRay(Vec2 pixel) const {
    // The ray starts on the near plane, which also gives orthographic views a separate origin for
    // each pixel.
    const Vec3 origin = ScreenToWorld({pixel, nearPlane});
    return {origin, Normalize(ScreenToWorld({pixel, farPlane}) - origin)};
}

void Camera::OnEnable() {
    Enabled<Camera>.push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled<Camera>, this);
}

}  // namespace engine
