/*
 * Builds solids as shapes, nearly all of them by way of Loft, which joins a row of rings with
 * bands and closes the ends with lids. Box and Extrusion stack flat outlines along z, Lathe stacks
 * circles along y, Sphere is a Lathe, and Tube sets circles along a path; Sheet alone consists of
 * nothing but lids. Points that coincide within a ring share a vertex, and triangles without area
 * are left out, so tips need no code of their own. Loft turns the finished body outwards, which
 * lets callers give outlines in either direction.
 */
#include "engine/render/shapes/solids.h"

#include <algorithm>
#include <stdexcept>

namespace engine::solids {
namespace {

using Loop = std::vector<std::uint32_t>;

constexpr float SamePoint = 1e-5f;
constexpr int MostSides = 256;

/// Gives the ring's points their vertices; points that coincide share one.
Loop AddRing(Shape& shape, const Ring& ring) {
    // The loop is as long as the ring even where points share a vertex, because AddBand pairs
    // loops by index. A ring of radius 0 becomes one index, many times over.
    Loop loop;
    for (const Vec3& point : ring) {
        const auto same = std::ranges::find_if(
            loop, [&](std::uint32_t index) { return glm::distance(shape.vertices[index], point) < SamePoint; });
        loop.push_back(same != loop.end() ? *same : shape.AddVertex(point));
    }
    return loop;
}

/// Fills a loop, which may be concave, by cutting off its ears.
void AddLid(Shape& shape, Loop loop) {
    // Repeated neighbours go first, also across the end of the loop. A ring that is a single point
    // shrinks to one index and gets no lid.
    loop.erase(std::unique(loop.begin(), loop.end()), loop.end());
    if (loop.size() > 1 && loop.front() == loop.back()) loop.pop_back();

    Vec3 normal{};
    // The triangles fanned out from the first corner may lie outside a concave loop, but those
    // parts cancel out in the sum, so the normal points the right way.
    for (std::size_t i = 1; i + 1 < loop.size(); ++i) normal += shape.AreaVector({{loop[0], loop[i], loop[i + 1]}, {}});
    const auto turn = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        return glm::dot(shape.AreaVector({{a, b, c}, {}}), normal);
    };
    const auto cornerAt = [&](std::size_t i) {
        return std::array{loop[(i + loop.size() - 1) % loop.size()], loop[i], loop[(i + 1) % loop.size()]};
    };
    const auto isEar = [&](std::array<std::uint32_t, 3> ear) {
        // An ear is a corner that bends the way the loop runs and whose triangle holds no other
        // vertex, not even on its edge.
        return turn(ear[0], ear[1], ear[2]) > 0 && std::ranges::none_of(loop, [&](std::uint32_t other) {
                   return std::ranges::find(ear, other) == ear.end() && turn(ear[0], ear[1], other) >= 0 &&
                          turn(ear[1], ear[2], other) >= 0 && turn(ear[2], ear[0], other) >= 0;
               });
    };

    while (loop.size() >= 3) {
        // If no corner before the last is an ear, the last is cut off untested. Each round thus
        // shortens the loop by one, and it ends for any outline.
        std::size_t ear = 0;
        while (ear + 1 < loop.size() && !isEar(cornerAt(ear))) ++ear;
        shape.AddFace(cornerAt(ear));
        loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(ear));
    }
}

// Both loops need the same length. Where one is a tip, half of each quad has no area and AddFace
// drops it, which leaves a ring of triangles.
void AddBand(Shape& shape, const Loop& from, const Loop& to) {
    for (std::size_t i = 0; i < from.size(); ++i) {
        const std::size_t next = (i + 1) % from.size();
        // The fold changes sides with x, so that a body that is symmetric is also shaded so.
        if (shape.vertices[from[i]].x + shape.vertices[from[next]].x >= 0) {
            shape.AddQuad({from[i], from[next], to[next], to[i]});
        } else {
            shape.AddQuad({from[next], to[next], to[i], from[i]});
        }
    }
}

void TurnOutwards(Shape& shape) {
    float volume = 0;
    // For a closed surface the sum is six times the volume, wherever the origin lies: a unit cube
    // gives 6, or -6 when it is inside out.
    for (const Face& face : shape.faces) volume += glm::dot(shape.Centre(face), shape.AreaVector(face));
    if (volume >= 0) return;
    for (Face& face : shape.faces) std::swap(face.corners[0], face.corners[1]);
}

/// A circle with flat sides towards the axes, where their number allows.
Ring Circle(Vec3 centre, Vec3 firstAxis, Vec3 secondAxis, int sides) {
    if (sides < 3 || sides > MostSides) throw std::invalid_argument("A round shape needs from 3 to 256 sides");
    Ring ring;
    for (int side = 0; side < sides; ++side) {
        // Odd multiples of half a step: four sides have their corners at 45, 135, 225 and 315
        // degrees.
        const float angle = Pi * static_cast<float>(2 * side + 1) / static_cast<float>(sides);
        // The lengths of the axes carry the radius.
        ring.push_back(centre + firstAxis * std::sin(angle) + secondAxis * std::cos(angle));
    }
    return ring;
}

Ring RingAt(const std::vector<Vec2>& outline, float z) {
    Ring ring;
    for (const Vec2& point : outline) ring.emplace_back(point, z);
    return ring;
}

std::vector<Vec2> Inset(const std::vector<Vec2>& outline, float distance) {
    constexpr float SharpestMitre = 0.25f;
    // The normals below point to the left of an edge, which is inwards only when the outline runs
    // anticlockwise.
    const float inwards = SignedArea(outline) > 0 ? 1.0f : -1.0f;
    const auto inwardNormal = [&](std::size_t edge) {
        const Vec2 along = outline[(edge + 1) % outline.size()] - outline[edge];
        // The lower bound on the length gives an edge between equal points a zero normal instead
        // of a division by zero.
        return Vec2(-along.y, along.x) * inwards / std::max(glm::length(along), SamePoint);
    };
    std::vector<Vec2> inset;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 before = inwardNormal((i + outline.size() - 1) % outline.size());
        const Vec2 after = inwardNormal(i);
        inset.push_back(outline[i] +
                        (before + after) * distance / std::max(1 + glm::dot(before, after), SharpestMitre));
    }
    return inset;
}

// Joins outline and ends by index, so both need equally many points. A depth of 2 with a bevel of
// 0.1 puts the rings at z = -1, -0.9, 0.9 and 1.
Shape BevelledPrism(const std::vector<Vec2>& outline, const std::vector<Vec2>& ends, float depth, float bevel) {
    const float half = depth / 2;
    return Loft(
        {RingAt(ends, -half), RingAt(outline, bevel - half), RingAt(outline, half - bevel), RingAt(ends, half)});
}

}  // namespace

Shape Loft(const std::vector<Ring>& rings) {
    if (rings.size() < 2 || rings[0].size() < 3) {
        throw std::invalid_argument("A solid needs at least two cross-sections of three points");
    }
    // When the last ring equals the first exactly, the body closes on itself: rings A, B, C, A
    // give the bands AB, BC and CA, reuse the vertices of A and get no lids.
    const bool isClosed = rings.front() == rings.back();
    Shape shape;
    const Loop first = AddRing(shape, rings[0]);
    Loop previous = first;
    for (std::size_t i = 1; i < rings.size(); ++i) {
        if (rings[i].size() != first.size()) throw std::invalid_argument("Cross-sections need equally many points");
        const Loop loop = isClosed && i + 1 == rings.size() ? first : AddRing(shape, rings[i]);
        AddBand(shape, previous, loop);
        previous = loop;
    }
    if (!isClosed) {
        // The first lid looks the opposite way from the last, so its loop runs backwards. All
        // faces then agree, and TurnOutwards can flip them together.
        AddLid(shape, Loop(first.rbegin(), first.rend()));
        AddLid(shape, previous);
    }
    TurnOutwards(shape);
    return shape;
}

Shape Extrusion(const std::vector<Vec2>& outline, float depth, float bevel) {
    if (bevel <= 0) return Loft({RingAt(outline, -depth / 2), RingAt(outline, depth / 2)});
    return BevelledPrism(outline, Inset(outline, bevel), depth, bevel);
}

Shape Box(Vec3 size, float bevel) {
    const float x = size.x / 2;
    const float y = size.y / 2;
    if (bevel <= 0) return Extrusion({{-x, -y}, {x, -y}, {x, y}, {-x, y}}, size.z, 0);

    const float innerX = x - bevel;
    const float innerY = y - bevel;
    const std::vector<Vec2> outline{{-x, -innerY}, {-innerX, -y}, {innerX, -y}, {x, -innerY},
                                    {x, innerY},   {innerX, y},   {-innerX, y}, {-x, innerY}};
    std::vector<Vec2> ends;
    ends.reserve(outline.size());
    // Both points of a cut corner land on the same inner corner: with a width and height of 2 and
    // a bevel of 0.1, (-1, -0.9) and (-0.9, -1) both become (-0.9, -0.9). AddRing makes them one
    // vertex, so each corner of the box is a single triangle.
    for (const Vec2& point : outline) ends.push_back(glm::sign(point) * Vec2(innerX, innerY));
    return BevelledPrism(outline, ends, size.z, bevel);
}

Shape Lathe(const std::vector<Vec2>& profile, int sides) {
    std::vector<Ring> rings;
    rings.reserve(profile.size());
    // The profile's x is the radius and its y the height. A radius of 0 gives a tip.
    for (const Vec2& point : profile) rings.push_back(Circle({0, point.y, 0}, {point.x, 0, 0}, {0, 0, point.x}, sides));
    return Loft(rings);
}

Shape Sphere(float radius, int sides) {
    // Eight sides give 4 bands, with rings 45 degrees apart between the poles. The poles
    // themselves are written with a radius of exactly 0.
    const int bands = std::clamp((sides + 1) / 2, 2, MostSides);
    std::vector<Vec2> profile{{0, -radius}};
    for (int band = 1; band < bands; ++band) {
        const float angle = Pi * static_cast<float>(band) / static_cast<float>(bands);
        profile.emplace_back(radius * std::sin(angle), -radius * std::cos(angle));
    }
    profile.emplace_back(0, radius);
    return Lathe(profile, sides);
}

Shape Tube(const std::vector<Vec3>& points, float radius, int sides) {
    constexpr float SharpestMitre = 0.5f;
    if (points.size() < 2) throw std::invalid_argument("A tube needs at least two points");
    const auto directionOf = [&](std::size_t leg) { return Normalize(points[leg + 1] - points[leg]); };

    std::vector<Ring> rings;
    // Any direction will do that is not nearly parallel to the first leg, since the part along the
    // tube is taken out below.
    Vec3 across = std::abs(directionOf(0).x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec3 before = directionOf(i == 0 ? 0 : i - 1);
        // The ring halves the angle between the legs on either side; at both ends the same leg
        // counts twice.
        const Vec3 along = Normalize(before + directionOf(std::min(i, points.size() - 2)));
        // Starts from the direction of the ring before, which keeps the tube from twisting between
        // rings.
        across = Normalize(across - along * glm::dot(across, along));
        // A slanted ring has to be wider for the legs to keep their thickness: at a right-angled
        // bend the divisor is about 0.71 and the width 1.41 times the radius. It never exceeds
        // twice the radius.
        const float width = radius / std::max(glm::dot(before, along), SharpestMitre);
        rings.push_back(Circle(points[i], across * width, glm::cross(along, across) * width, sides));
    }
    return Loft(rings);
}

Shape Sheet(const Ring& outline) {
    if (outline.size() < 3) throw std::invalid_argument("A sheet needs at least three points");
    Shape shape;
    const Loop loop = AddRing(shape, outline);
    AddLid(shape, loop);
    // The same loop backwards gives the sheet its other side, on the same vertices.
    AddLid(shape, Loop(loop.rbegin(), loop.rend()));
    return shape;
}

// The result is twice the area, positive when the outline runs anticlockwise: a unit square gives
// 2 or -2.
float SignedArea(const std::vector<Vec2>& outline) {
    float area = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2& next = outline[(i + 1) % outline.size()];
        area += outline[i].x * next.y - outline[i].y * next.x;
    }
    return area;
}

}  // namespace engine::solids
