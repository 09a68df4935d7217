#pragma once

#include <optional>

#include "engine/physics/collider.h"
#include "engine/scene/layers.h"

namespace engine {

/// What a cast met first.
struct RayHit {
    Ref<Collider> collider;
    Vec3 point;
    Vec3 normal;
    /// How far the ray, or the sphere's center, had come.
    float distance = 0;
};

// Casts see every transform as it was last written. They pass through triggers and through what they start in. The
// direction may have any length.

std::optional<RayHit> Raycast(const Ray& ray, float maxDistance = Infinity, LayerMask layers = LayerMask::Everything());
std::optional<RayHit> SphereCast(const Ray& ray, float radius, float maxDistance = Infinity,
                                 LayerMask layers = LayerMask::Everything());

}  // namespace engine
