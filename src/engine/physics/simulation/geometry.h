#pragma once

#include <memory>
#include <variant>

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletCollisionCommon.h>

#include "engine/math/vector.h"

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

    /// Null for a triangle mesh.
    const btConvexShape* Convex() const;
    /// Null for a convex form.
    btBvhTriangleMeshShape* Triangles() const;

    btDbvtVolume Bounds(const btTransform& pose) const;

    /// Visits the form itself if it is convex, and otherwise its triangles that may reach into a region of the world.
    template <class Visitor>
    void ForEachPiece(const btTransform& pose, const btDbvtVolume& region, Visitor visit) const {
        if (const btConvexShape* convex = Convex()) return visit(Piece{convex, pose});

        struct Callback : btTriangleCallback {
            Callback(Visitor& visit, const btTransform& pose, btVector3 origin)
                : visit(visit), pose(pose), origin(origin) {}

            void processTriangle(btVector3* corners, int, int) override {
                // Corners are kept relative to the region, or a long road would lose precision towards its far end.
                btTriangleShape triangle(pose(corners[0]) - origin, pose(corners[1]) - origin,
                                         pose(corners[2]) - origin);
                triangle.setMargin(0);
                visit(Piece{&triangle, btTransform(btMatrix3x3::getIdentity(), origin)});
            }

            Visitor& visit;
            const btTransform& pose;
            btVector3 origin;
        } callback(visit, pose, region.Center());

        btVector3 low;
        btVector3 high;
        btTransformAabb(region.Mins(), region.Maxs(), 0, pose.inverse(), low, high);
        Triangles()->processAllTriangles(&callback, low, high);
    }

private:
    struct TriangleSet {
        btTriangleMesh triangles{true, false};
        std::unique_ptr<btBvhTriangleMeshShape> shape;
    };

    std::variant<std::monostate, btBoxShape, btSphereShape, btCapsuleShape, btConvexHullShape,
                 std::unique_ptr<TriangleSet>>
        form;
};

}  // namespace engine::simulation
