#pragma once

#include <functional>
#include <optional>

#include "engine/math/random.h"
#include "engine/render/mesh.h"

namespace engine {

/// A mesh in the making.
struct Shape {
    /// Content writes a recipe, or the path of a mesh.
    static void Describe(Type<Shape>& type);

    Shape() = default;
    explicit Shape(const Mesh& mesh) : vertices(mesh.Vertices()), faces(mesh.Faces()), labels(mesh.Labels()) {}

    /// The finished mesh, without the vertices that no face uses.
    Mesh ToMesh() const;

    std::uint32_t AddVertex(Vec3 position);
    /// Leaves out a triangle that has no area.
    void AddFace(std::array<std::uint32_t, 3> corners, const Face& like = {});
    /// Folds the quad along the diagonal from its first corner.
    void AddQuad(std::array<std::uint32_t, 4> corners, const Face& like = {});
    void Append(const Shape& other, const Mat4& placement = Mat4(1));
    /// The number that faces carry for a name.
    std::uint8_t LabelFor(const std::string& name);

    /// Makes each face, from `firstFace` on, brighter or darker by up to that share.
    void VaryBrightness(float amount, int seed, std::size_t firstFace = 0);

    Vec3 Centre(const Face& face) const;
    /// Points outwards and is as long as twice the face's area.
    Vec3 AreaVector(const Face& face) const;

    /// Says where an edge is to be split, as a fraction of the way between its two vertices, or that it is not.
    using EdgeRule = std::function<std::optional<float>(std::uint32_t from, std::uint32_t to)>;
    /// Splits edges until the rule asks for no more. Faces that share an edge share the new vertex: no cracks open.
    void SplitEdges(const EdgeRule& rule);

    std::vector<Vec3> vertices;
    std::vector<Face> faces;
    std::vector<std::string> labels;
    /// How far the mesh's blend shape is crumpled; with 0 it has none.
    float damage = 0;
};

/// The chance that belongs to a point, to the millimetre: shapes and scenery are the same in every run, and pieces that
/// meet at a point agree on where it goes.
RandomStream StreamFor(int seed, const Vec3& point);

/// Where a crash pushes a point: towards the y axis and a little astray, by up to `depth`.
Vec3 Crumpled(const Vec3& point, float depth);

/// The same finish, brighter or darker by a factor.
Finish Shaded(Finish finish, float factor);

}  // namespace engine
