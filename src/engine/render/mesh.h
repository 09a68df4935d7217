#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"

namespace engine {

/// An amount from 0 to 1 as one from 0 to 255.
inline std::uint8_t ToByte(float amount) {
    return ToInt<std::uint8_t>(amount * 255 + 0.5f);
}

/// A colour in four bytes, as faces, vertices and images store it.
struct PackedColor {
    PackedColor() = default;
    PackedColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : r(r), g(g), b(b), a(a) {}
    PackedColor(const Color& color);

    Color Unpacked() const;
    PackedColor operator*(PackedColor other) const {
        const auto times = [](int x, int y) { return static_cast<std::uint8_t>((x * y + 255) >> 8); };
        return {times(r, other.r), times(g, other.g), times(b, other.b), times(a, other.a)};
    }
    PackedColor Premultiplied() const { return *this * PackedColor(a, a, a, 255); }
    bool operator==(const PackedColor&) const = default;

    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
};

/// How a face looks. Its amounts run from 0 to 255.
struct Finish {
    bool operator==(const Finish&) const = default;

    PackedColor color;
    /// How far the face shines by itself instead of taking light.
    std::uint8_t glow = 0;
    /// How strongly it mirrors the sun and the sky.
    std::uint8_t gloss = 0;
    /// Whether the material's colour multiplies its own.
    bool isPaint = true;
};

/// One flat-shaded triangle.
struct Face {
    /// Indices of vertices, clockwise as seen from the front: `cross(b - a, c - a)` points outwards.
    std::array<std::uint32_t, 3> corners{};
    Finish finish;
    /// The name that a recipe gave the face's region, as an index of the mesh's `Labels()`, counted from 1.
    std::uint8_t label = 0;
};

/// A mesh as it is drawn: each triangle takes its normal and finish from its last corner.
struct Facets {
    struct Corner {
        Vec3 position;
        Vec3 normal;
        Finish finish;
    };

    std::vector<Corner> corners;
    std::vector<std::uint32_t> indices;
};

/// Triangles over shared vertices, written in content as a recipe. Normals are those of the faces, so they always
/// follow the vertices.
class Mesh : public Asset {
public:
    static void Describe(Type<Mesh>& type);

    Mesh() = default;
    /// Throws when a face names a vertex that is not there.
    Mesh(std::vector<Vec3> vertices, std::vector<Face> faces, std::vector<std::string> labels = {});

    const std::vector<Vec3>& Vertices() const { return vertices; }
    /// Moves the vertices and leaves the bounds as they are. Throws when the count differs.
    void SetVertices(std::span<const Vec3> positions);
    const std::vector<Face>& Faces() const { return faces; }
    const std::vector<std::string>& Labels() const { return labels; }

    const Bounds& LocalBounds() const { return bounds; }
    void RecalculateBounds();

    /// A second position for every vertex, or none. A renderer can show any mix of the two.
    const std::vector<Vec3>& BlendShape() const { return blendShape; }
    /// Throws when the count differs from that of the vertices.
    void SetBlendShape(std::vector<Vec3> positions);

    /// Changes whenever the vertices do, so that whatever was derived from them knows to follow.
    std::uint32_t Revision() const { return revision; }
    const Facets& AsFacets() const;

private:
    void RequireOnePerVertex(std::size_t count) const;

    std::vector<Vec3> vertices;
    std::vector<Face> faces;
    std::vector<std::string> labels;
    std::vector<Vec3> blendShape;
    Bounds bounds;
    std::uint32_t revision = 0;
    mutable std::shared_ptr<const Facets> facets;
};

/// A component that can give its shape to a mesh collider on the same object.
class MeshSource {
public:
    virtual ~MeshSource() = default;

    /// In the object's own space; null when there is none.
    virtual std::shared_ptr<const Mesh> CollisionMesh() = 0;
};

}  // namespace engine
