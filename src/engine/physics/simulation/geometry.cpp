#include "engine/physics/simulation/geometry.h"

#include <algorithm>
#include <atomic>
#include <type_traits>

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>

#include "engine/render/mesh.h"

namespace engine::simulation {
namespace {

/// Keeps a collider that is scaled down to nothing from becoming degenerate.
constexpr float SmallestExtent = 0.001f;
constexpr float HullMargin = 0.01f;
/// How far a cached lookup reaches past the region that asked for it, in metres: far enough for a body at rest or
/// rolling slowly to be answered from the cache for many steps, and near enough to list few triangles more.
constexpr float CachedReach = 0.5f;
/// The furthest that it reaches ahead of a moving region, so that a jump does not make it list a whole road.
constexpr float FurthestAhead = 4;
std::atomic<unsigned> meshCount = 0;

bool LiesWithin(const btVector3& low, const btVector3& high, const btVector3& outerLow, const btVector3& outerHigh) {
    return low.x() >= outerLow.x() && low.y() >= outerLow.y() && low.z() >= outerLow.z() && high.x() <= outerHigh.x() &&
           high.y() <= outerHigh.y() && high.z() <= outerHigh.z();
}

bool Overlap(const std::array<unsigned short, 3>& low, const std::array<unsigned short, 3>& high,
             const unsigned short* otherLow, const unsigned short* otherHigh) {
    return testQuantizedAabbAgainstQuantizedAabb(low.data(), high.data(), otherLow, otherHigh) != 0;
}

}  // namespace

void Geometry::SetBox(Vec3 size) {
    form.emplace<btBoxShape>(ToBullet(glm::max(glm::abs(size) * 0.5f, SmallestExtent)));
}

void Geometry::SetSphere(float radius) {
    form.emplace<btSphereShape>(std::max(radius, SmallestExtent));
}

void Geometry::SetCapsule(float radius, float height) {
    form.emplace<btCapsuleShape>(std::max(radius, SmallestExtent), std::max(height - 2 * radius, 0.0f));
}

void Geometry::SetHull(const Mesh& mesh, Vec3 scale) {
    if (mesh.Vertices().empty()) return Clear();
    auto& hull = form.emplace<btConvexHullShape>();
    for (const Vec3& point : mesh.Vertices()) hull.addPoint(ToBullet(point * scale), false);
    hull.optimizeConvexHull();
    hull.setMargin(0);
    hull.recalcLocalAabb();
    hull.setMargin(HullMargin);
}

void Geometry::SetTriangles(const Mesh& mesh, Vec3 scale) {
    if (mesh.Faces().empty()) return Clear();
    auto set = std::make_unique<TriangleSet>();
    for (const Vec3& point : mesh.Vertices()) set->triangles.findOrAddVertex(ToBullet(point * scale), false);
    for (const Face& face : mesh.Faces()) {
        const auto& corners = face.corners;
        set->triangles.addTriangleIndices(static_cast<int>(corners[0]), static_cast<int>(corners[1]),
                                          static_cast<int>(corners[2]));
    }
    set->shape = std::make_unique<btBvhTriangleMeshShape>(&set->triangles, true);
    // As the tree's walk reads them back: the points as stored, scaled by the mesh's own scale, which is one.
    set->corners.reserve(mesh.Faces().size());
    for (const Face& face : mesh.Faces()) {
        auto& corners = set->corners.emplace_back();
        for (std::size_t corner = 0; corner < corners.size(); ++corner) {
            corners[corner] = ToBullet(mesh.Vertices()[face.corners[corner]] * scale);
        }
    }
    set->number = ++meshCount;
    form = std::move(set);
}

const btConvexShape* Geometry::Convex() const {
    return std::visit(
        []<class Form>(const Form& held) -> const btConvexShape* {
            if constexpr (std::is_base_of_v<btConvexShape, Form>) return &held;
            return nullptr;
        },
        form);
}

btBvhTriangleMeshShape* Geometry::Triangles() const {
    const auto* set = std::get_if<std::unique_ptr<TriangleSet>>(&form);
    return set ? (*set)->shape.get() : nullptr;
}

void Geometry::ForEachTriangle(const btVector3& low, const btVector3& high, btTriangleCallback& callback,
                               TriangleCache* cache) const {
    const TriangleSet& set = *std::get<std::unique_ptr<TriangleSet>>(form);
    btOptimizedBvh& tree = *set.shape->getOptimizedBvh();
    if (!cache || !tree.isQuantized()) return set.shape->processAllTriangles(&callback, low, high);
    // Turning numbers into whole ones keeps their order, so a region inside the one looked up is inside it in whole
    // numbers too. Where that one reached no leaf, as most do, neither does this, and nothing need be turned.
    if (cache->meshNumber == set.number && cache->leafCount == 0 &&
        LiesWithin(low, high, cache->reachedLow, cache->reachedHigh)) {
        return;
    }

    // The tree reports each leaf that overlaps the region, measured in whole numbers, in the order in which its nodes
    // are stored; a node's box holds those of the nodes under it. So the leaves that overlap a larger region, filtered
    // by the same test, are the same ones in the same order.
    std::array<unsigned short, 3> queryLow;
    std::array<unsigned short, 3> queryHigh;
    tree.quantizeWithClamp(queryLow.data(), low, 0);
    tree.quantizeWithClamp(queryHigh.data(), high, 1);
    const auto holds = [&] {
        for (std::size_t axis = 0; axis < queryLow.size(); ++axis) {
            if (queryLow[axis] < cache->low[axis] || queryHigh[axis] > cache->high[axis]) return false;
        }
        return true;
    };
    if (cache->meshNumber != set.number || !holds()) {
        const btVector3 middle = (low + high) / 2;
        btVector3 ahead = cache->meshNumber == set.number ? middle - cache->middle : btVector3(0, 0, 0);
        if (ahead.length2() > FurthestAhead * FurthestAhead) ahead *= FurthestAhead / ahead.length();
        btDbvtVolume reached = btDbvtVolume::FromMM(low, high);
        reached.SignedExpand(ahead);
        reached.Expand(btVector3(CachedReach, CachedReach, CachedReach));
        tree.quantizeWithClamp(cache->low.data(), reached.Mins(), 0);
        tree.quantizeWithClamp(cache->high.data(), reached.Maxs(), 1);
        cache->reachedLow = reached.Mins();
        cache->reachedHigh = reached.Maxs();
        cache->middle = middle;
        cache->meshNumber = set.number;
        cache->leafCount = 0;
        const btQuantizedBvhNode* nodes = &tree.getQuantizedNodeArray()[0];
        // The root's escape index counts the nodes of the whole tree.
        const int count = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
        for (int index = 0; index < count;) {
            const btQuantizedBvhNode& node = nodes[index];
            const bool overlaps = Overlap(cache->low, cache->high, node.m_quantizedAabbMin, node.m_quantizedAabbMax);
            if (node.isLeafNode() && overlaps) {
                if (cache->leafCount == TriangleCache::MostLeaves) {
                    cache->meshNumber = 0;
                    return set.shape->processAllTriangles(&callback, low, high);
                }
                cache->leaves[static_cast<std::size_t>(cache->leafCount++)] = {
                    PackedBox(node.m_quantizedAabbMin, node.m_quantizedAabbMax), node.getTriangleIndex()};
            }
            index += overlaps || node.isLeafNode() ? 1 : node.getEscapeIndex();
        }
    }
    const PackedBox query(queryLow.data(), queryHigh.data());
    for (int index = 0; index < cache->leafCount; ++index) {
        const TriangleCache::Leaf& leaf = cache->leaves[static_cast<std::size_t>(index)];
        if (!leaf.box.Overlaps(query)) continue;
        std::array<btVector3, 3> corners = set.corners[static_cast<std::size_t>(leaf.triangle)];
        callback.processTriangle(corners.data(), 0, leaf.triangle);
    }
}

unsigned Geometry::MeshNumber() const {
    const auto* set = std::get_if<std::unique_ptr<TriangleSet>>(&form);
    return set ? (*set)->number : 0;
}

btDbvtVolume Geometry::Bounds(const btTransform& pose) const {
    btVector3 low;
    btVector3 high;
    if (const btConvexShape* convex = Convex()) {
        convex->getAabb(pose, low, high);
    } else {
        Triangles()->getAabb(pose, low, high);
    }
    return btDbvtVolume::FromMM(low, high);
}

}  // namespace engine::simulation
