#pragma once

#include <array>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletCollisionCommon.h>

#include "engine/math/vector.h"
#include "engine/physics/simulation/packed_box.h"

namespace engine {
class Mesh;
}

namespace engine::simulation {

inline btVector3 ToBullet(Vec3 vector) {
    return {vector.x, vector.y, vector.z};
}

inline btTransform ToBullet(Vec3 position, Quat rotation) {
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(position));
}

inline Vec3 FromBullet(const btVector3& vector) {
    return {vector.x(), vector.y(), vector.z()};
}

inline Quat FromBullet(const btQuaternion& rotation) {
    return {rotation.w(), rotation.x(), rotation.y(), rotation.z()};
}

/// A convex shape at a place in the world: a whole collider, or one triangle of a mesh.
struct Piece {
    const btConvexShape* shape;
    btTransform pose;
};

/// The triangles of a mesh that one region of it reached, kept for the next lookup: a region that lies within that one
/// is answered from the list, without a walk through the mesh's tree. A pair of shapes keeps one for the pair's mesh.
class TriangleCache {
public:
    /// Of the mesh whose triangles it holds; 0 for none.
    unsigned MeshNumber() const { return meshNumber; }

private:
    friend class Geometry;

    /// A leaf of the tree: one triangle and its box, as the tree measures it.
    struct Leaf {
        PackedBox box;
        int triangle;
    };
    /// Enough for the triangles around a car. A region that reaches more is looked up in the tree each time.
    static constexpr int MostLeaves = 24;

    unsigned meshNumber = 0;
    int leafCount = 0;
    /// The region looked up, and the same before it was turned into whole numbers.
    std::array<unsigned short, 3> low{};
    std::array<unsigned short, 3> high{};
    btVector3 reachedLow{0, 0, 0};
    btVector3 reachedHigh{0, 0, 0};
    /// The middle of the region that asked for it, in the mesh's space: the next lookup that walks the tree reaches as
    /// far ahead again as the asking region has come since.
    btVector3 middle{0, 0, 0};
    /// The leaves that reach into the region, in the order of the tree.
    std::array<Leaf, MostLeaves> leaves{};
};

/// The form of a collider, in metres: its object's scale is already applied.
class Geometry {
public:
    void Clear() { form.emplace<std::monostate>(); }
    void SetBox(Vec3 size);
    void SetSphere(float radius);
    void SetCapsule(float radius, float height);
    void SetHull(const Mesh& mesh, Vec3 scale);
    void SetTriangles(const Mesh& mesh, Vec3 scale);

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(form); }
    /// Tells a triangle mesh from every other, and from an earlier one at the same address; 0 for a convex form.
    unsigned MeshNumber() const;

    /// Null for a triangle mesh.
    const btConvexShape* Convex() const;
    /// Null for a convex form.
    btBvhTriangleMeshShape* Triangles() const;

    btDbvtVolume Bounds(const btTransform& pose) const;

    /// Visits the form itself if it is convex, and otherwise its triangles that may reach into a region of the world,
    /// in the order of the mesh's tree. A cache, if there is one, spares the walk through the tree where it can, and
    /// the triangles are the same either way.
    template <class Visitor>
    void ForEachPiece(const btTransform& pose, const btDbvtVolume& region, Visitor visit,
                      TriangleCache* cache = nullptr) const {
        if (const btConvexShape* convex = Convex()) return visit(Piece{convex, pose});

        struct Callback : btTriangleCallback {
            Callback(Visitor& visit, const btTransform& pose, btVector3 origin)
                : visit(visit), pose(pose), origin(origin) {}

            void processTriangle(btVector3* corners, int, int) override {
                if (!triangle) {
                    triangle.emplace(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 0, 0));
                    triangle->setMargin(0);
                }
                // Corners are kept relative to the region, or a long road would lose precision towards its far end.
                for (int index = 0; index < 3; ++index) triangle->m_vertices1[index] = pose(corners[index]) - origin;
                visit(Piece{&*triangle, btTransform(btMatrix3x3::getIdentity(), origin)});
            }

            Visitor& visit;
            const btTransform& pose;
            btVector3 origin;
            /// One shape serves each triangle in turn. Most regions reach no triangle, so it is made on the first.
            std::optional<btTriangleShape> triangle;
        } callback(visit, pose, region.Center());

        btVector3 low;
        btVector3 high;
        btTransformAabb(region.Mins(), region.Maxs(), 0, pose.inverse(), low, high);
        ForEachTriangle(low, high, callback, cache);
    }

    /// Calls back with the triangles of a mesh whose leaves of its tree reach into a box in the mesh's own space, in
    /// the order of the tree.
    void ForEachTriangle(const btVector3& low, const btVector3& high, btTriangleCallback& callback,
                         TriangleCache* cache) const;

private:
    struct TriangleSet {
        btTriangleMesh triangles{true, false};
        std::unique_ptr<btBvhTriangleMeshShape> shape;
        /// Of each triangle, as the tree hands them out.
        std::vector<std::array<btVector3, 3>> corners;
        unsigned number = 0;
    };

    std::variant<std::monostate, btBoxShape, btSphereShape, btCapsuleShape, btConvexHullShape,
                 std::unique_ptr<TriangleSet>>
        form;
};

}  // namespace engine::simulation
