/*
 * Holds the longer scalar helpers for comparing, easing, wrapping and damping. The angle functions
 * work in degrees and build on Repeat.
 */
#include "engine/math/scalar.h"

namespace engine {

bool Approximately(float a, float b) {
    const float magnitude = std::max(std::abs(a), std::abs(b));
    // The comparison is strict, so the tiny floor is what makes 0 equal 0.
    return std::abs(a - b) < std::max(1e-6f * magnitude, 8 * std::numeric_limits<float>::denorm_min());
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

float MoveTowards(float current, float target, float maxStep) {
    return std::abs(target - current) <= maxStep ? target : current + Sign(target - current) * maxStep;
}

float Repeat(float value, float length) {
    // Flooring wraps negatives upward: -30 with length 360 gives -30 + 360 = 330. The clamp
    // catches rounding past the ends.
    return length == 0 ? 0 : Clamp(value - std::floor(value / length) * length, 0, length);
}

float PingPong(float value, float length) {
    return length - std::abs(Repeat(value, 2 * length) - length);
}

float DeltaAngle(float from, float to) {
    const float turn = Repeat(to - from, 360);
    // From 10 to 350 Repeat gives 340, which becomes -20, the shorter way round.
    return turn > 180 ? turn - 360 : turn;
}

float LerpAngle(float from, float to, float t) {
    return from + DeltaAngle(from, to) * Clamp01(t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    if (deltaTime <= 0) return current;
    smoothTime = std::max(smoothTime, ShortestSmoothTime);
    const float stiffness = 2 / smoothTime;
    const float decay = std::exp(-stiffness * deltaTime);
    // Limits the speed by pretending that the target is nearer.
    const float offset = Clamp(current - target, -maxSpeed * smoothTime, maxSpeed * smoothTime);
    const float drift = (velocity + stiffness * offset) * deltaTime;
    const float next = current - offset + (offset + drift) * decay;
    velocity = (velocity - stiffness * drift) * decay;
    // The product is positive only when the step has passed the target; it then stops there with
    // no velocity left.
    if ((target - current) * (next - target) <= 0) return next;
    velocity = 0;
    return target;
}

}  // namespace engine
