#pragma once

#include <memory>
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

/// Remembers which triangles of the meshes lie near a cast's way, so that the next cast along much the same way, such
/// as a wheel's from one step to the next, looks up fewer of them. A cast meets the same with it as without. A copy
/// starts with nothing remembered.
class CastMemory {
public:
    CastMemory();
    CastMemory(const CastMemory& other);
    CastMemory& operator=(const CastMemory& other);
    CastMemory(CastMemory&& other) noexcept;
    CastMemory& operator=(CastMemory&& other) noexcept;
    ~CastMemory();

private:
    friend std::optional<RayHit> Raycast(const Ray& ray, float maxDistance, LayerMask layers, CastMemory& memory);

    struct Kept;
    std::unique_ptr<Kept> kept;
};

// Casts see every transform as it was last written. They pass through triggers and through what they start in. The
// direction may have any length.

std::optional<RayHit> Raycast(const Ray& ray, float maxDistance = Infinity, LayerMask layers = LayerMask::Everything());
std::optional<RayHit> Raycast(const Ray& ray, float maxDistance, LayerMask layers, CastMemory& memory);
std::optional<RayHit> SphereCast(const Ray& ray, float radius, float maxDistance = Infinity,
                                 LayerMask layers = LayerMask::Everything());

}  // namespace engine
