/*
 * Answers nearest-point queries with a nanoflann k-d tree, built once from the points that it then
 * owns. An empty list makes no tree, and the query then falls through to 0.
 */
#include "engine/math/point_index.h"

#include <nanoflann.hpp>

namespace engine {
namespace {

/// The points, under the names that nanoflann asks for.
struct Cloud {
    std::size_t kdtree_get_point_count() const { return points.size(); }
    float kdtree_get_pt(std::size_t index, std::size_t axis) const { return points[index][static_cast<int>(axis)]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const {
        // False makes nanoflann work out the bounding box itself.
        return false;
    }

    std::vector<Vec3> points;
};

}  // namespace

struct PointIndex::Tree {
    explicit Tree(std::vector<Vec3> points) : cloud{std::move(points)} {}

    // The index refers to this member and reads it while being built, so it must be declared
    // first.
    Cloud cloud;
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, Cloud>, Cloud, 3> index{3, cloud};
};

PointIndex::PointIndex(std::vector<Vec3> points) {
    if (!points.empty()) tree = std::make_shared<Tree>(std::move(points));
}

int PointIndex::Nearest(const Vec3& position) const {
    std::uint32_t nearest = 0;
    float distanceSquared = 0;
    if (tree && IsFinite(position)) tree->index.knnSearch(&position.x, 1, &nearest, &distanceSquared);
    return static_cast<int>(nearest);
}

}  // namespace engine
