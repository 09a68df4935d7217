/*
 * Draws every kind of random value from one 64-bit state, which each call to Bits advances.
 * Changing how many draws a method makes therefore shifts all later results of that stream.
 */
#include "engine/math/random.h"

namespace engine {

constinit RandomStream Random(1);

// SplitMix64.
std::uint64_t RandomStream::Bits() {
    std::uint64_t bits = state += 0x9E3779B97F4A7C15;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
    return bits ^ (bits >> 31);
}

float RandomStream::Value() {
    // A float holds 24 bits exactly, so the largest result is 1 - 2^-24 and never rounds up to 1.
    return static_cast<float>(Bits() >> 40) * 0x1p-24f;
}

float RandomStream::Range(float low, float high) {
    return LerpUnclamped(low, high, Value());
}

int RandomStream::Range(int low, int high) {
    if (high <= low) return low;
    const auto count = static_cast<std::uint64_t>(std::int64_t{high} - low);
    return static_cast<int>(low + static_cast<std::int64_t>(Bits() % count));
}

Vec3 RandomStream::InsideUnitSphere() {
    const Vec3 direction = OnUnitSphere();
    // Volume grows with the cube of the radius, so the cube root spreads points evenly: a draw of
    // 0.125 gives radius 0.5.
    return direction * std::cbrt(Value());
}

Vec3 RandomStream::OnUnitSphere() {
    const float height = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2 * Pi);
    const float radius = std::sqrt(1 - height * height);
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

Quat RandomStream::Rotation() {
    const Quat aim = LookRotation(OnUnitSphere());
    return aim * AngleAxis(Range(0.0f, 360.0f), Axis::Forward);
}

}  // namespace engine
