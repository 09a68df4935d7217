#pragma once

#include <memory>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

/// Finds the nearest of a fixed set of points in logarithmic time. Copies share the set.
class PointIndex {
public:
    PointIndex() = default;
    explicit PointIndex(std::vector<Vec3> points);

    /// The point's place in the list. 0 when there are no points or the position is not finite.
    int Nearest(const Vec3& position) const;

private:
    struct Tree;

    std::shared_ptr<const Tree> tree;
};

}  // namespace engine
