#pragma once

#include <cstdint>

#include "engine/math/vector.h"

namespace engine {

/// A small generator that gives the same numbers for the same seed on every machine.
class RandomStream {
public:
    explicit constexpr RandomStream(std::uint64_t seed) : state(seed) {}

    std::uint64_t Bits();
    /// From 0 up to, but not including, 1.
    float Value();
    float Range(float low, float high);
    /// From `low` up to, but not including, `high`; `low` when the range is empty.
    int Range(int low, int high);
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();
    Quat Rotation();

private:
    std::uint64_t state;
};

/// The program's one source of chance, seeded by the application. Main thread only. Whatever must not disturb it,
/// such as a recipe or an effect that runs only when drawn, keeps a `RandomStream` of its own.
extern RandomStream Random;

}  // namespace engine
