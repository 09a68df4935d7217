/*
 * Removes vertices by moving them onto a neighbour wherever the surface and its coloured or named
 * patches stay as they are. Simplify goes over the newer vertices again and again, TryToDrop looks
 * for a neighbour to merge each with, and CanMerge judges the outcome by area vectors before
 * anything is changed. Dropped vertices stay in the shape's list without a face; Shape::ToMesh
 * leaves them out.
 */
#include "engine/render/shapes/simplify.h"

namespace engine {
namespace {

/// The cosine of about two degrees.
constexpr float SameDirection = 0.9994f;
// Bounds the change of a summed AreaVector, so it is in units of twice the area.
constexpr float SameArea = 2e-5f;

bool Touches(const Face& face, std::uint32_t vertex) {
    return std::ranges::count(face.corners, vertex) > 0;
}

// A face that has both vertices ends up with one corner twice, and so without area.
Face Merged(Face face, std::uint32_t vertex, std::uint32_t neighbour) {
    std::ranges::replace(face.corners, vertex, neighbour);
    return face;
}

/// Whether the faces around a vertex look the same when it is moved onto a neighbour.
bool CanMerge(const Shape& shape, const std::vector<Face>& fan, std::uint32_t vertex, std::uint32_t neighbour) {
    const auto areaAfter = [&](const Face& face) { return shape.AreaVector(Merged(face, vertex, neighbour)); };
    const auto keepsDirection = [&](const Face& face) {
        // Faces at the neighbour collapse in the merge and have no direction left to compare.
        return Touches(face, neighbour) ||
               Dot(Normalize(shape.AreaVector(face)), Normalize(areaAfter(face))) > SameDirection;
    };
    // Area vectors of a patch add up to the same sum as long as its outline keeps its shape.
    // Inside a flat patch the other faces grow by what the collapsing ones lose, so the change is
    // zero; pulling a bend out of a border between two colours takes area from one and gives it to
    // the other.
    const auto keepsAreaOfItsKind = [&](const Face& face) {
        Vec3 change;
        for (const Face& other : fan) {
            if (other.finish == face.finish && other.label == face.label)
                change += areaAfter(other) - shape.AreaVector(other);
        }
        return Length(change) < SameArea;
    };
    return std::ranges::all_of(fan, keepsDirection) && std::ranges::all_of(fan, keepsAreaOfItsKind);
}

bool TryToDrop(Shape& shape, std::uint32_t vertex) {
    std::vector<Face> fan;
    std::ranges::copy_if(shape.faces, std::back_inserter(fan), [&](const Face& face) { return Touches(face, vertex); });
    for (const Face& candidate : fan) {
        for (const std::uint32_t neighbour : candidate.corners) {
            if (neighbour == vertex || !CanMerge(shape, fan, vertex, neighbour)) continue;
            // These are the faces that collapse, so they have to go before the others are
            // rewritten.
            std::erase_if(shape.faces,
                          [&](const Face& face) { return Touches(face, vertex) && Touches(face, neighbour); });
            for (Face& face : shape.faces) face = Merged(face, vertex, neighbour);
            // The fan is a copy from before the merge and no longer holds, so the search ends
            // here.
            return true;
        }
    }
    return false;
}

}  // namespace

void Simplify(Shape& shape, std::size_t firstVertex) {
    // Faces of old vertices alone cannot change, so they are set aside while the others are searched again and again.
    const auto isOld = [firstVertex](const Face& face) { return std::ranges::max(face.corners) < firstVertex; };
    std::vector<Face> untouched;
    std::ranges::copy_if(shape.faces, std::back_inserter(untouched), isOld);
    std::erase_if(shape.faces, isOld);

    // Dropping one vertex can make another superfluous, hence the repeated passes. They come to an
    // end because a dropped vertex has no faces left and is not dropped again.
    for (bool hasDropped = true; hasDropped;) {
        hasDropped = false;
        for (std::size_t vertex = shape.vertices.size(); vertex-- > firstVertex;) {
            hasDropped |= TryToDrop(shape, static_cast<std::uint32_t>(vertex));
        }
    }
    // Old faces now come first, so face indices from before the call may no longer fit.
    shape.faces.insert(shape.faces.begin(), untouched.begin(), untouched.end());
}

}  // namespace engine
