/*
 * Checks and stores triangles over shared vertices, and derives from them the corners that flat
 * shading draws. The constructor checks all indices, which lets BuildFacets use them unchecked.
 * AsFacets builds on demand and keeps the result until SetVertices drops it, so a reference from
 * it should not be held across that call.
 */
#include "engine/render/mesh.h"

#include <stdexcept>

#include <fmt/core.h>

#include "engine/content/content_node.h"
#include "engine/render/shapes/shape.h"

namespace engine {
namespace {

/// Faces share vertices wherever they can: a face needs only one corner, its last, that carries its own looks.
Facets BuildFacets(const std::vector<Vec3>& vertices, const std::vector<Face>& faces) {
    // The cosine of about a quarter of a degree.
    constexpr float SameDirection = 0.99999f;
    Facets facets;
    for (const Vec3& vertex : vertices) facets.corners.push_back({vertex, Axis::Up, {}});
    std::vector<bool> isTaken(vertices.size());

    for (const Face& face : faces) {
        auto corners = face.corners;
        const Vec3 area =
            Cross(vertices[corners[1]] - vertices[corners[0]], vertices[corners[2]] - vertices[corners[0]]);
        // A face without area has no normal and is left out. The negated test also catches NaN.
        if (!(Length(area) > 0)) continue;
        const Vec3 normal = area / Length(area);

        // First choice is a corner that already has this look. In a flat quad of 0, 1, 2 and 0, 2,
        // 3 the first face takes vertex 0 and the second reuses it, giving 1, 2, 0 and 2, 3, 0.
        auto* last = std::ranges::find_if(corners, [&](std::uint32_t index) {
            const Facets::Corner& corner = facets.corners[index];
            return isTaken[index] && corner.finish == face.finish && Dot(corner.normal, normal) > SameDirection;
        });
        if (last == corners.end()) last = std::ranges::find_if(corners, [&](auto index) { return !isTaken[index]; });

        if (last == corners.end()) {
            // All three corners carry other looks, so overwriting one would change another face; a
            // copy of the third is added instead.
            facets.corners.push_back({vertices[corners[2]], normal, face.finish});
            corners[2] = static_cast<std::uint32_t>(facets.corners.size() - 1);
        } else {
            isTaken[*last] = true;
            facets.corners[*last] = {vertices[*last], normal, face.finish};
            // Rotating puts the chosen corner last and keeps the winding, which a swap would
            // reverse.
            std::rotate(corners.begin(), last + 1, corners.end());
        }
        facets.indices.insert(facets.indices.end(), corners.begin(), corners.end());
    }
    return facets;
}

}  // namespace

PackedColor::PackedColor(const Color& color)
    : r(ToByte(color.r)), g(ToByte(color.g)), b(ToByte(color.b)), a(ToByte(color.a)) {}

Color PackedColor::Unpacked() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

void Mesh::Describe(Type<Mesh>& type) {
    type.ReadsContentWith([](Mesh& mesh, const ContentNode& node) {
        // Assigning the new mesh overwrites its Asset part too, so that is saved and put back.
        const Asset identity = mesh;
        mesh = node.As<Shape>().ToMesh();
        static_cast<Asset&>(mesh) = identity;
    });
}

Mesh::Mesh(std::vector<Vec3> vertices, std::vector<Face> faces, std::vector<std::string> labels)
    : vertices(std::move(vertices)), faces(std::move(faces)), labels(std::move(labels)) {
    for (const Face& face : this->faces) {
        // Labels count from 1 and 0 means none, so a label equal to the size is valid.
        if (std::ranges::max(face.corners) >= this->vertices.size() || face.label > this->labels.size()) {
            throw std::out_of_range("A face names a vertex or a label that its mesh does not have");
        }
    }
    RecalculateBounds();
}

void Mesh::SetVertices(std::span<const Vec3> positions) {
    RequireOnePerVertex(positions.size());
    std::ranges::copy(positions, vertices.begin());
    facets.reset();
    ++revision;
}

void Mesh::RecalculateBounds() {
    bounds = {};
    for (const Vec3& vertex : vertices) bounds.Include(vertex);
}

void Mesh::SetBlendShape(std::vector<Vec3> positions) {
    // An empty list passes only for a mesh without vertices.
    RequireOnePerVertex(positions.size());
    blendShape = std::move(positions);
}

const Facets& Mesh::AsFacets() const {
    if (!facets) facets = std::make_shared<Facets>(BuildFacets(vertices, faces));
    return *facets;
}

void Mesh::RequireOnePerVertex(std::size_t count) const {
    if (count == vertices.size()) return;
    throw std::invalid_argument(fmt::format("Mesh \"{}\" has {} vertices, not {}", Path(), vertices.size(), count));
}

}  // namespace engine
