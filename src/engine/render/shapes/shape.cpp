/*
 * Holds the operations on a mesh in the making: adding and joining geometry, splitting edges,
 * shading faces, and turning the result into a Mesh. Faces refer to vertices by index and to names
 * by a number that starts at 1, so whatever joins shapes has to translate both. The order of a
 * face's corners tells which side is its front, and the code that rewrites corners preserves it.
 * Chance and crumpling depend on positions rather than on indices, so points that coincide are
 * treated alike.
 */
#include "engine/render/shapes/shape.h"

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>

namespace engine {
namespace {

/// Far more than a frame may draw: only a slip in a recipe gets here.
constexpr std::size_t MostVertices = 1'000'000;
// Compared with the length of an AreaVector, which is twice the area.
constexpr float LeastArea = 1e-8f;

}  // namespace

// Numbers the vertices anew in the order in which faces first use them: corners {5, 2, 7} and {2,
// 7, 9} become {0, 1, 2} and {1, 2, 3}.
Mesh Shape::ToMesh() const {
    constexpr std::uint32_t Unused = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> newIndices(vertices.size(), Unused);
    std::vector<Vec3> usedVertices;
    std::vector<Face> newFaces = faces;
    for (Face& face : newFaces) {
        for (std::uint32_t& corner : face.corners) {
            if (newIndices[corner] == Unused) {
                newIndices[corner] = static_cast<std::uint32_t>(usedVertices.size());
                usedVertices.push_back(vertices[corner]);
            }
            corner = newIndices[corner];
        }
    }

    Mesh mesh(usedVertices, std::move(newFaces), labels);
    if (damage > 0) {
        // Crumpling comes after the mesh has been made from the undamaged positions. The blend
        // shape has the same vertices in the same order, as it must to match them.
        for (Vec3& vertex : usedVertices) vertex = Crumpled(vertex, damage);
        mesh.SetBlendShape(std::move(usedVertices));
    }
    return mesh;
}

std::uint32_t Shape::AddVertex(Vec3 position) {
    // Also ends a SplitEdges whose rule never stops asking.
    if (vertices.size() >= MostVertices) throw std::length_error("The shape has over a million vertices");
    vertices.push_back(position);
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

// Everything but the corners, such as finish and label, is taken from `like`.
void Shape::AddFace(std::array<std::uint32_t, 3> corners, const Face& like) {
    Face face = like;
    face.corners = corners;
    if (glm::length(AreaVector(face)) > LeastArea) faces.push_back(face);
}

void Shape::AddQuad(std::array<std::uint32_t, 4> corners, const Face& like) {
    AddFace({corners[0], corners[1], corners[2]}, like);
    AddFace({corners[0], corners[2], corners[3]}, like);
}

void Shape::Append(const Shape& other, const Mat4& placement) {
    // Taken before the vertices are added: with 8 vertices present, corner 3 of the other shape
    // becomes 11.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    for (const Vec3& vertex : other.vertices) AddVertex(placement * Vec4(vertex, 1));

    const bool isMirrored = glm::determinant(placement) < 0;
    for (Face face : other.faces) {
        for (std::uint32_t& corner : face.corners) corner += first;
        // A mirroring placement turns faces inside out; swapping two corners turns them back.
        if (isMirrored) std::swap(face.corners[0], face.corners[1]);
        // The number counts in the other shape's list, so it is looked up by name in this one. 0
        // stands for no name.
        if (face.label != 0) face.label = LabelFor(other.labels[face.label - 1]);
        faces.push_back(face);
    }
}

std::uint8_t Shape::LabelFor(const std::string& name) {
    const auto index = static_cast<std::size_t>(std::ranges::find(labels, name) - labels.begin());
    // Numbers are the index plus 1 and must fit in a byte beside 0, which leaves room for 255
    // names.
    if (index >= std::numeric_limits<std::uint8_t>::max()) throw std::length_error("The shape has too many names");
    if (index == labels.size()) labels.push_back(name);
    return static_cast<std::uint8_t>(index + 1);
}

void Shape::VaryBrightness(float amount, int seed, std::size_t firstFace) {
    for (Face& face : std::span(faces).subspan(firstFace)) {
        // The stream comes from the face's centre, so the order of the faces does not matter. An
        // amount of 0.1 gives factors from 0.9 to 1.1.
        face.finish = Shaded(face.finish, 1 + StreamFor(seed, Centre(face)).Range(-amount, amount));
    }
}

Vec3 Shape::Centre(const Face& face) const {
    const auto [a, b, c] = face.corners;
    return (vertices[a] + vertices[b] + vertices[c]) / 3.0f;
}

Vec3 Shape::AreaVector(const Face& face) const {
    const auto [a, b, c] = face.corners;
    return glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
}

// The rule must in the end refuse short enough edges, or the splitting goes on until AddVertex
// throws.
void Shape::SplitEdges(const EdgeRule& rule) {
    struct Split {
        int side;
        float fraction;
    };
    const auto edgeOf = [](const Face& face, int side) -> std::pair<std::uint32_t, std::uint32_t> {
        // The lower index comes first, so both faces at an edge find the same entry, and the
        // rule's fraction is measured from the same end.
        return std::minmax(face.corners[side], face.corners[(side + 1) % 3]);
    };
    // The longest edge goes first, which keeps the halves from becoming slivers.
    const auto nextSplit = [&](const Face& face) {
        std::optional<Split> split;
        float longest = 0;
        for (int side = 0; side < 3; ++side) {
            const auto [from, to] = edgeOf(face, side);
            const float length = glm::distance(vertices[from], vertices[to]);
            if (length <= longest) continue;
            if (const auto fraction = rule(from, to)) {
                split = Split{side, *fraction};
                longest = length;
            }
        }
        return split;
    };

    // Kept for the whole run, because the second face at an edge may get its turn long after the
    // first.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> newVertices;
    // Goes by index, since the list grows on the way; halves added at the end get their turn
    // later.
    for (std::size_t index = 0; index < faces.size(); ++index) {
        while (const auto split = nextSplit(faces[index])) {
            const auto edge = edgeOf(faces[index], split->side);
            const auto [entry, isNew] = newVertices.try_emplace(edge);
            if (isNew)
                entry->second = AddVertex(glm::mix(vertices[edge.first], vertices[edge.second], split->fraction));

            // With a new vertex m on side 0 of {a, b, c}, the other half becomes {m, b, c} and
            // this face {a, m, c}. Both keep the direction of the corners.
            Face otherHalf = faces[index];
            otherHalf.corners[split->side] = entry->second;
            faces[index].corners[(split->side + 1) % 3] = entry->second;
            faces.push_back(otherHalf);
        }
    }
}

RandomStream StreamFor(int seed, const Vec3& point) {
    auto key = static_cast<std::uint64_t>(seed);
    for (const double coordinate : {point.x, point.y, point.z}) {
        // Scrambling the key before each coordinate is mixed in makes their order count: (1, 2, 3)
        // and (3, 2, 1) get different streams. Rounding to thousandths lets 1.2341 and 1.2344
        // agree.
        key = RandomStream(key).Bits() ^ static_cast<std::uint64_t>(ToInt<std::int64_t>(std::round(coordinate * 1000)));
    }
    return RandomStream(RandomStream(key).Bits());
}

Vec3 Crumpled(const Vec3& point, float depth) {
    constexpr float Astray = 0.3f;
    // Folds that are wider than the faces keep small and thin faces from turning over.
    const Vec3 waves = point * 5.0f;
    const Vec3 folds(std::sin(waves.y * 1.7f + waves.z * 1.3f), std::sin(waves.z * 1.9f + waves.x * 1.1f + 1),
                     std::sin(waves.x * 1.6f + waves.y * 1.4f + 2));
    // Points less than 1 from the y axis are pushed in proportion to their distance, so those on
    // it get only the folds.
    const Vec3 inwards = ClampLength(Vec3(-point.x, 0, -point.z), 1);
    return point + (inwards * (1 - Astray) + folds * Astray) * depth;
}

Finish Shaded(Finish finish, float factor) {
    const Color color = finish.color.Unpacked();
    finish.color = Color{color.r * factor, color.g * factor, color.b * factor, color.a};
    return finish;
}

}  // namespace engine
