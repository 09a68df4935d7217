/*
 * Finds the nearest solid collider along a ray or a moving sphere. Both kinds of cast run through
 * one template, which syncs the world, searches its tree by layer and hands the solid shapes on
 * the way to a small function for the exact test. Each hit shortens the distance still searched. A
 * caller may pass a memory of triangle caches, which lives on between casts.
 */
#include "engine/physics/casts.h"

#include "engine/physics/physics_system.h"
#include "engine/physics/simulation/world.h"

namespace engine {
namespace {

using namespace simulation;

/// The stretch of a ray that lies in a box; `first` exceeds `second` if it misses.
std::pair<float, float> Crossing(const btVector3& origin, const btVector3& inverseDirection, const btDbvtVolume& box,
                                 float radius) {
    // On each axis the ray is between the box's two sides for one span, and the result is where
    // the three spans overlap. Leaving ContactDistance aside, a ray from x = 0 along +x with
    // radius 0.5 crosses a box from 4 to 6 between 3.5 and 6.5. Starting at 0 drops what lies
    // behind the origin.
    const btVector3 skin = btVector3(1, 1, 1) * (radius + ContactDistance);
    const btVector3 low = (box.Mins() - skin - origin) * inverseDirection;
    const btVector3 high = (box.Maxs() + skin - origin) * inverseDirection;
    std::pair<float, float> stretch{0, Infinity};
    for (int axis = 0; axis < 3; ++axis) {
        // A negative direction swaps the near and the far side, hence the inner min and max.
        stretch.first = std::max(stretch.first, std::min(low[axis], high[axis]));
        stretch.second = std::min(stretch.second, std::max(low[axis], high[axis]));
    }
    return stretch;
}

/// Finds the nearest hit among the shapes along a ray. `castAt` tests one shape, up to a length.
template <class CastAt>
std::optional<RayHit> Cast(const Ray& ray, float radius, float maxDistance, LayerMask layers, CastAt castAt) {
    const btVector3 origin = ToBullet(ray.origin);
    const btVector3 direction = ToBullet(Normalize(ray.direction));
    // One NaN or infinity in either vector spoils the sum, so a single test covers both. The
    // negated comparison also turns away a NaN distance.
    if (!IsFinite(ray.origin + ray.direction) || direction.isZero() || !(maxDistance > 0)) return {};
    btVector3 inverse;
    // The inverse stays finite for an axis along which the ray does not move: zero times infinity
    // would be NaN if the origin lay exactly on a side of the box.
    for (int axis = 0; axis < 3; ++axis)
        inverse[axis] = btFuzzyZero(direction[axis]) ? BT_LARGE_FLOAT : 1 / direction[axis];

    std::optional<RayHit> nearest;
    // Captures maxDistance by reference, so branches beyond the nearest hit so far are skipped.
    const auto isOnTheWay = [&](const btDbvtVolume& box) {
        const auto [entry, exit] = Crossing(origin, inverse, box, radius);
        return entry <= std::min(exit, maxDistance);
    };
    PhysicsSystem::Current().SyncedWorld().Tree().Search(layers, isOnTheWay, [&](const simulation::Shape& shape) {
        if (shape.isTrigger) return;
        const auto [entry, exit] = Crossing(origin, inverse, shape.bounds, radius);
        if (!(entry <= std::min(exit, maxDistance))) return;
        // Nothing of the shape lies beyond the exit from its bounds, so the exact test need not
        // look further.
        const float length = std::min(maxDistance, exit);
        if (const std::optional<Gap> hit = castAt(shape, origin, direction, length)) {
            nearest = RayHit{shape.collider, FromBullet(hit->point), FromBullet(hit->normal), hit->distance};
            // Later shapes are tested only up to this hit, which is why a new hit can replace the
            // old one without a comparison.
            maxDistance = hit->distance;
        }
    });
    return nearest;
}

}  // namespace

/// A cast may meet a few meshes on its way, such as a road and the verge beside it; each has a cache of its own.
struct CastMemory::Kept {
    TriangleCache& For(const Geometry& geometry) {
        const unsigned number = geometry.MeshNumber();
        for (TriangleCache& cache : caches) {
            if (cache.MeshNumber() == number) return cache;
        }
        // On a miss the slots are reused in turn: 1, 2, 3, 0, then 1 again. The slot is handed out
        // as it is, still with the number of its former mesh.
        next = (next + 1) % caches.size();
        return caches[next];
    }

    std::array<TriangleCache, 4> caches;
    std::size_t next = 0;
};

CastMemory::CastMemory() : kept(std::make_unique<Kept>()) {}
CastMemory::CastMemory(const CastMemory&) : CastMemory() {}
// Caches are not shared or copied; the target keeps those it had.
CastMemory& CastMemory::operator=(const CastMemory&) {
    return *this;
}
// Leaves the source without caches, so a cast that uses it later has to make new ones.
CastMemory::CastMemory(CastMemory&& other) noexcept = default;
CastMemory& CastMemory::operator=(CastMemory&& other) noexcept = default;
CastMemory::~CastMemory() = default;

std::optional<RayHit> Raycast(const Ray& ray, float maxDistance, LayerMask layers) {
    return Cast(ray, 0, maxDistance, layers, [](const auto& shape, auto& origin, auto& direction, float length) {
        return CastRay(origin, direction, length, shape.geometry, shape.pose);
    });
}

std::optional<RayHit> Raycast(const Ray& ray, float maxDistance, LayerMask layers, CastMemory& memory) {
    if (!memory.kept) memory.kept = std::make_unique<CastMemory::Kept>();
    return Cast(ray, 0, maxDistance, layers, [&](const auto& shape, auto& origin, auto& direction, float length) {
        TriangleCache* cache = shape.geometry.Convex() ? nullptr : &memory.kept->For(shape.geometry);
        return CastRay(origin, direction, length, shape.geometry, shape.pose, cache);
    });
}

std::optional<RayHit> SphereCast(const Ray& ray, float radius, float maxDistance, LayerMask layers) {
    const btSphereShape sphere(radius);
    const Piece ball{&sphere, ToBullet(ray.origin, Quat())};
    return Cast(ray, radius, maxDistance, layers, [&](const auto& shape, auto& origin, auto& direction, float length) {
        std::optional<Gap> nearest;
        // Only pieces near the sphere's whole path are looked at, which matters for meshes of many
        // triangles.
        const btDbvtVolume region = Swept(btDbvtVolume::FromCR(origin, radius), direction * length);
        shape.geometry.ForEachPiece(shape.pose, region, [&](const Piece& piece) {
            // Each piece is swept only as far as the nearest hit so far. A distance of zero or
            // less means that the sphere starts in the piece, which then does not stop it.
            const std::optional<Gap> hit = Sweep(ball, direction, nearest ? nearest->distance : length, piece);
            if (hit && hit->distance > 0) nearest = hit;
        });
        return nearest;
    });
}

}  // namespace engine
