/*
 * Turns each reported contact into a manifold point with positions local to both bodies and a
 * combined friction and bounce. The point replaces one at the same spot, fills a free slot, or
 * competes with the four already held through LeastUseful. The manifold's bodies must be set
 * before the first point arrives, since their transforms are read here.
 */
#include "engine/physics/simulation/manifold_writer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/simulation/proximity.h"

namespace engine::simulation {
namespace {

/// A point that lies this much deeper than all others is kept, wherever it is.
constexpr float NotablyDeeper = 0.005f;
/// The cosine above which two normals belong to the same surface.
constexpr float SameSurface = 0.9f;

bool IsSamePoint(const btManifoldPoint& first, const btManifoldPoint& second) {
    return first.m_localPointA.distance(second.m_localPointA) < ContactDistance &&
           first.m_normalWorldOnB.dot(second.m_normalWorldOnB) > SameSurface;
}

/// Grows with the area that four points span, in whatever order they come.
float Spread(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& d) {
    // One of the three pairings takes the diagonals, whose cross product is twice the area; a unit
    // square gives 4, the square of 2.
    return std::max({(a - b).cross(c - d).length2(), (a - c).cross(b - d).length2(), (a - d).cross(b - c).length2()});
}

}  // namespace

void ManifoldWriter::addContactPoint(const btVector3& normal, const btVector3& onSecond, btScalar distance) {
    if (normal.fuzzyZero()) return;
    hasWritten = true;
    // A negative distance means overlap: at -0.01 the first shape's point lies 0.01 behind the
    // second's, against the normal.
    const btVector3 onFirst = onSecond + normal * distance;
    btManifoldPoint point(manifold.getBody0()->getWorldTransform().invXform(onFirst),
                          manifold.getBody1()->getWorldTransform().invXform(onSecond), normal, distance);
    point.m_positionWorldOnA = onFirst;
    point.m_positionWorldOnB = onSecond;
    point.m_combinedFriction = std::sqrt(pair.first->friction * pair.second->friction);
    point.m_combinedRestitution = std::max(pair.first->bounce, pair.second->bounce);

    for (int index = 0; index < manifold.getNumContacts(); ++index) {
        if (IsSamePoint(point, manifold.getContactPoint(index))) return manifold.replaceContactPoint(point, index);
    }
    if (manifold.getNumContacts() == MANIFOLD_CACHE_SIZE) {
        const int spare = LeastUseful(point);
        if (spare == MANIFOLD_CACHE_SIZE) return;
        // The slot is freed first, because Bullet would otherwise pick a point to replace by its
        // own rule.
        manifold.removeContactPoint(spare);
    }
    manifold.addManifoldPoint(point);
}

int ManifoldWriter::LeastUseful(const btManifoldPoint& newcomer) const {
    constexpr int Count = MANIFOLD_CACHE_SIZE + 1;
    const auto at = [&](int index) -> const btManifoldPoint& {
        // Indices wrap around at five, with the newcomer as number 4, so index + 1 to index + 4
        // are the other points.
        return index % Count == MANIFOLD_CACHE_SIZE ? newcomer : manifold.getContactPoint(index % Count);
    };
    int spare = MANIFOLD_CACHE_SIZE;
    float widest = -1;
    // The newcomer is tried first and a later point must beat its spread strictly, so on a tie the
    // points already held stay.
    for (int index = Count - 1; index >= 0; --index) {
        const std::array<const btManifoldPoint*, 4> rest{&at(index + 1), &at(index + 2), &at(index + 3),
                                                         &at(index + 4)};
        const auto isShallower = [&](const btManifoldPoint* other) {
            return other->getDistance() > at(index).getDistance() + NotablyDeeper;
        };
        // With a point at -0.02 and the rest at -0.01 or above, that point cannot be given up. At
        // most one point can be so deep, so a spare is still found.
        if (std::ranges::all_of(rest, isShallower)) continue;
        const float spread =
            Spread(rest[0]->m_localPointA, rest[1]->m_localPointA, rest[2]->m_localPointA, rest[3]->m_localPointA);
        if (spread > widest) {
            widest = spread;
            spare = index;
        }
    }
    return spare;
}

}  // namespace engine::simulation
