/*
 * Implements the vector, rotation and matrix helpers on top of glm. Vectors too short to have a
 * direction normalize to zero, and the rotation builders test for that zero to fall back on the
 * identity or on a substitute axis. LookRotation and FromToRotation share AnyPerpendicular for
 * directions whose cross product vanishes.
 */
#include "engine/math/vector.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/math/geometry.h"

namespace engine {

namespace {

// Switches the reference axis when the direction is nearly vertical, since its cross product with
// Up would shrink to nothing.
Vec3 AnyPerpendicular(const Vec3& direction) {
    return Normalize(Cross(std::abs(direction.y) < 0.9f ? Axis::Up : Axis::Forward, direction));
}

}  // namespace

bool IsFinite(const Vec3& vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

Vec3 Project(const Vec3& vector, const Vec3& onto) {
    const Vec3 direction = Normalize(onto);
    return direction * Dot(vector, direction);
}

Vec3 ProjectOnPlane(const Vec3& vector, const Vec3& normal) {
    return vector - Project(vector, normal);
}

float Angle(const Vec3& from, const Vec3& to) {
    const float sine = Length(Cross(from, to));
    const float cosine = Dot(from, to);
    // The arc tangent stays accurate near 0 and 180 degrees, where an arc cosine loses precision.
    return sine == 0 && cosine == 0 ? 0 : ToDegrees(std::atan2(sine, cosine));
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    if (deltaTime <= 0) return current;
    smoothTime = std::max(smoothTime, ShortestSmoothTime);
    const float stiffness = 2 / smoothTime;
    const float decay = std::exp(-stiffness * deltaTime);
    // Clamps the length of the whole offset, not each axis, so the speed limit does not bend the
    // path.
    const Vec3 offset = ClampLength(current - target, maxSpeed * smoothTime);
    const Vec3 drift = (velocity + stiffness * offset) * deltaTime;
    const Vec3 next = current - offset + (offset + drift) * decay;
    velocity = (velocity - stiffness * drift) * decay;
    if (Dot(target - current, next - target) <= 0) return next;
    velocity = Vec3();
    return target;
}

Quat FromEuler(const Vec3& degrees) {
    return AngleAxis(degrees.y, Axis::Up) * AngleAxis(degrees.x, Axis::Right) * AngleAxis(degrees.z, Axis::Forward);
}

Vec3 ToEuler(const Quat& rotation) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    const Vec3& forward = axes[2];
    const float level = std::hypot(forward.x, forward.z);
    const float pitch = std::atan2(-forward.y, level);
    // Looking straight up or down, yaw and roll are the same turn: it is all given to the yaw.
    const bool upright = level < 1e-4f;
    // When upright, roll is 0 and the x axis is (cos yaw, 0, -sin yaw), from which the yaw can
    // still be read.
    const float yaw = upright ? std::atan2(-axes[0].z, axes[0].x) : std::atan2(forward.x, forward.z);
    const float roll = upright ? 0 : std::atan2(axes[0].y, axes[1].y);
    // Arc tangents can be negative: -30 becomes 330, while 30 becomes 390 and wraps back to 30.
    const auto wrap = [](float radians) { return std::fmod(ToDegrees(radians) + 360, 360.0f); };
    return {wrap(pitch), wrap(yaw), wrap(roll)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    const Vec3 direction = Normalize(axis);
    return direction == Vec3() ? Quat() : glm::angleAxis(ToRadians(degrees), direction);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 z = Normalize(forward);
    if (z == Vec3()) return {};
    Vec3 x = Normalize(Cross(up, z));
    // Reached when forward is parallel to up, or up is zero.
    if (x == Vec3()) x = AnyPerpendicular(z);
    return glm::quat_cast(glm::mat3(x, Cross(z, x), z));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const Vec3 axis = Normalize(Cross(Normalize(from), Normalize(to)));
    // Parallel vectors have no cross product. For opposite ones, a half turn about any
    // perpendicular works; for equal ones the angle is 0 and the axis does not matter.
    return AngleAxis(Angle(from, to), axis == Vec3() ? AnyPerpendicular(Normalize(from)) : axis);
}

Quat Normalize(const Quat& rotation) {
    return glm::normalize(rotation);
}

Quat Lerp(const Quat& from, const Quat& to, float t) {
    t = Clamp01(t);
    // A quaternion and its negative are the same rotation, so the sign flips the target when
    // needed to blend the short way round.
    return Normalize(from * (1 - t) + to * (t * Sign(glm::dot(from, to))));
}

Quat Slerp(const Quat& from, const Quat& to, float t) {
    return Normalize(glm::slerp(from, to, Clamp01(t)));
}

Quat RotateTowards(const Quat& current, const Quat& target, float maxDegrees) {
    const float angle = Angle(current, target);
    // The test for 0 avoids a division by zero when maxDegrees is negative.
    return angle <= maxDegrees || angle == 0 ? target : Slerp(current, target, maxDegrees / angle);
}

float Angle(const Quat& a, const Quat& b) {
    const Quat turn = Inverse(a) * b;
    // Taking the absolute w picks the shorter of the two equivalent turns, so the result never
    // exceeds 180.
    return ToDegrees(2 * std::atan2(Length(Vec3(turn.x, turn.y, turn.z)), std::abs(turn.w)));
}

Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return {Vec4(axes[0] * scale.x, 0), Vec4(axes[1] * scale.y, 0), Vec4(axes[2] * scale.z, 0), Vec4(position, 1)};
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
    // Center and Extents give zero for an empty box, which would turn it into a single point.
    if (IsEmpty()) return {};
    const Vec3 center = TransformPoint(matrix, Center());
    const Vec3 half = Extents();
    // Absolute columns give the furthest reach along each axis: half extents of 1 turned 45
    // degrees about y reach 0.707 + 0.707 = 1.414 in x.
    const Vec3 reach(glm::abs(matrix[0]) * half.x + glm::abs(matrix[1]) * half.y + glm::abs(matrix[2]) * half.z);
    return {center - reach, center + reach};
}

}  // namespace engine
