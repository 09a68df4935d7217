#include "engine/physics/simulation/geometry.h"

#include <algorithm>
#include <type_traits>

#include "engine/render/mesh.h"

namespace engine::simulation {
namespace {

/// Keeps a collider that is scaled down to nothing from becoming degenerate.
constexpr float SmallestExtent = 0.001f;
constexpr float HullMargin = 0.01f;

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
