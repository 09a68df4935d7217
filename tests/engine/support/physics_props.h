/*
 * Builds simple physics objects for tests: boxes with or without a body, and a flat road of
 * triangles. The body helpers start from the plain box and put the body on the same object as its
 * collider.
 */
#pragma once

#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"

namespace engine {

// The position is local to the parent, and so a world position when there is none. Without a body
// the box is just a collider.
inline Ref<BoxCollider> AddBox(const Vec3& position, const Vec3& size, Ref<Object> parent = nullptr) {
    const Ref<Object> object = Object::Create("Box", parent);
    object->SetLocalPosition(position);
    const Ref<BoxCollider> box = object->Add<BoxCollider>();
    box->SetSize(size);
    return box;
}

/// A box with a body that neither falls nor slows down.
inline Ref<Body> AddFloatingBox(const Vec3& position, const Vec3& size = Vec3(1), const Vec3& velocity = {}) {
    const Ref<Body> body = AddBox(position, size)->Owner().Add<Body>();
    body->SetUseGravity(false);
    body->SetAngularDrag(0);
    body->SetVelocity(velocity);
    return body;
}

// Leaves the new body at its defaults, gravity included.
inline Ref<Body> AddFallingBox(const Vec3& position, const Vec3& size = Vec3(1)) {
    return AddBox(position, size)->Owner().Add<Body>();
}

/// Level triangles at y = 0: four squares of 4 m across, and as many as are asked for along z.
inline Ref<MeshCollider> AddRoad(std::uint32_t rows) {
    constexpr std::uint32_t Columns = 5;
    std::vector<Vec3> vertices;
    std::vector<Face> faces;
    for (std::uint32_t index = 0; index < (rows + 1) * Columns; ++index) {
        // Five columns of vertices, 4 m apart, run from x = -8 to x = 8. Rows follow each other
        // along z from 0.
        vertices.push_back(Vec3(index % Columns, 0, index / Columns) * 4.0f - Vec3(8, 0, 0));
        // The first row and the first column have no square behind them. Index 6 is the first that
        // has: it closes the square of 6, 5, 1 and 0 with the triangles (6, 1, 5) and (5, 1, 0),
        // both wound alike.
        if (index < Columns || index % Columns == 0) continue;
        faces.emplace_back().corners = {index, index - Columns, index - 1};
        faces.emplace_back().corners = {index - 1, index - Columns, index - Columns - 1};
    }
    const Ref<MeshCollider> road = Object::Create("Road")->Add<MeshCollider>();
    road->SetMesh(std::make_shared<Mesh>(vertices, faces));
    return road;
}

}  // namespace engine
