#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>
#include <numbers>

namespace engine {

inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float ShortestSmoothTime = 1e-4f;

constexpr float ToRadians(float degrees) {
    return degrees * (Pi / 180);
}

constexpr float ToDegrees(float radians) {
    return radians * (180 / Pi);
}

/// Unlike `std::clamp` this takes bounds from data in any order: a value below `low` gives `low`.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    return value < low ? low : value > high ? high : value;
}

constexpr float Clamp01(float value) {
    return Clamp(value, 0, 1);
}

/// The sign of 0 is 1.
constexpr float Sign(float value) {
    return value >= 0 ? 1.0f : -1.0f;
}

constexpr float LerpUnclamped(float from, float to, float t) {
    return from + (to - from) * t;
}

constexpr float Lerp(float from, float to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

/// Where `value` lies between the two ends, from 0 to 1; 0 when the ends are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

/// Rounds half to even.
inline float Round(float value) {
    return std::nearbyint(value);
}

/// Truncates toward zero, saturating at the integer's limits. Not-a-number gives 0.
template <std::integral Integer = int>
constexpr Integer ToInt(double value) {
    using Limits = std::numeric_limits<Integer>;
    if (value != value) return 0;
    if (value <= static_cast<double>(Limits::min())) return Limits::min();
    if (value >= static_cast<double>(Limits::max())) return Limits::max();
    return static_cast<Integer>(value);
}

inline int RoundToInt(float value) {
    return ToInt(Round(value));
}

inline int FloorToInt(float value) {
    return ToInt(std::floor(value));
}

inline int CeilToInt(float value) {
    return ToInt(std::ceil(value));
}

/// Equal but for rounding errors.
bool Approximately(float a, float b);
float SmoothStep(float from, float to, float t);
float MoveTowards(float current, float target, float maxStep);
/// Wraps a value into the range from 0 to `length`; 0 for a length of 0.
float Repeat(float value, float length);
float PingPong(float value, float length);
/// The shortest turn between two angles in degrees, from -180 to 180.
float DeltaAngle(float from, float to);
float LerpAngle(float from, float to, float t);
/// One step of a critically damped spring that takes about `smoothTime` to arrive and never overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);

}  // namespace engine
