#pragma once

#include "engine/physics/simulation/broad_phase.h"

namespace engine::simulation {

/// Puts the points that are found into a pair's manifold. Of more than four, it keeps those that carry a body best.
class ManifoldWriter : public btDiscreteCollisionDetectorInterface::Result {
public:
    explicit ManifoldWriter(Pair& pair) : pair(pair), manifold(pair.manifold) {}

    bool HasWritten() const { return hasWritten; }

    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normal, const btVector3& onSecond, btScalar distance) override;

private:
    /// The index of the point to give up for a new one, or the size of a full manifold for the new one itself.
    int LeastUseful(const btManifoldPoint& newcomer) const;

    const Pair& pair;
    btPersistentManifold& manifold;
    bool hasWritten = false;
};

}  // namespace engine::simulation
