#pragma once

#include <glm/common.hpp>
#include <glm/ext/quaternion_common.hpp>
#include <glm/ext/quaternion_float.hpp>
#include <glm/ext/vector_float2.hpp>
#include <glm/ext/vector_float3.hpp>
#include <glm/ext/vector_float4.hpp>
#include <glm/ext/vector_int2.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/math/scalar.h"

namespace engine {

// Vectors start as zero; rotations and matrices start as the identity.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Int2 = glm::ivec2;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace Axis {
inline const Vec3 Right{1, 0, 0};
inline const Vec3 Up{0, 1, 0};
inline const Vec3 Forward{0, 0, 1};
}  // namespace Axis

template <int N>
using Vec = glm::vec<N, float>;

template <int N>
float Dot(const Vec<N>& a, const Vec<N>& b) {
    return glm::dot(a, b);
}

inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return glm::cross(a, b);
}

template <int N>
float LengthSquared(const Vec<N>& vector) {
    return glm::dot(vector, vector);
}

template <int N>
float Length(const Vec<N>& vector) {
    return std::sqrt(LengthSquared(vector));
}

template <int N>
float Distance(const Vec<N>& a, const Vec<N>& b) {
    return Length(a - b);
}

/// A vector too short to have a direction gives zero.
template <int N>
Vec<N> Normalize(const Vec<N>& vector) {
    const float length = Length(vector);
    return length > 1e-5f ? vector / length : Vec<N>(0);
}

template <int N>
Vec<N> LerpUnclamped(const Vec<N>& from, const Vec<N>& to, float t) {
    return from + (to - from) * t;
}

template <int N>
Vec<N> Lerp(const Vec<N>& from, const Vec<N>& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

template <int N>
Vec<N> ClampLength(const Vec<N>& vector, float maxLength) {
    const float length = Length(vector);
    return length > maxLength && length > 0 ? vector * (maxLength / length) : vector;
}

template <int N>
Vec<N> MoveTowards(const Vec<N>& current, const Vec<N>& target, float maxStep) {
    return Distance(current, target) <= maxStep ? target : current + ClampLength(target - current, maxStep);
}

bool IsFinite(const Vec3& vector);
Vec3 Project(const Vec3& vector, const Vec3& onto);
Vec3 ProjectOnPlane(const Vec3& vector, const Vec3& normal);
/// Degrees from 0 to 180; 0 when either vector is zero.
float Angle(const Vec3& from, const Vec3& to);
/// Positive when the turn is to the right as seen from the tip of `axis`.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = Infinity);

/// From degrees: roll about z first, then pitch about x, then yaw about y.
Quat FromEuler(const Vec3& degrees);
/// Each angle lies between 0 and 360.
Vec3 ToEuler(const Quat& rotation);
Quat AngleAxis(float degrees, const Vec3& axis);
/// The rotation whose z axis is `forward`; the identity when that is zero.
Quat LookRotation(const Vec3& forward, const Vec3& up = Axis::Up);
Quat FromToRotation(const Vec3& from, const Vec3& to);
/// The conjugate, which undoes a unit rotation. Inline, since every transform below another undoes its rotations.
inline Quat Inverse(const Quat& rotation) {
    return glm::conjugate(rotation);
}
Quat Normalize(const Quat& rotation);
Quat Lerp(const Quat& from, const Quat& to, float t);
Quat Slerp(const Quat& from, const Quat& to, float t);
Quat RotateTowards(const Quat& current, const Quat& target, float maxDegrees);
float Angle(const Quat& a, const Quat& b);

/// The matrix that scales, then rotates, then moves.
Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale);

inline Vec3 TransformPoint(const Mat4& matrix, const Vec3& point) {
    return Vec3(matrix * Vec4(point, 1));
}

inline Vec3 TransformVector(const Mat4& matrix, const Vec3& vector) {
    return Vec3(matrix * Vec4(vector, 0));
}

}  // namespace engine
