/*
 * Changes the faces of a mesh that lie in a convex region: it gives them a new finish or name,
 * removes them, or pushes them out. A zone becomes a Region, a set of planes, and edges that cross
 * those planes are split first, so that a face can then be judged by its centre alone. The faces
 * inside are taken out of the shape into a patch, altered there and put back. A mirrored zone runs
 * the whole course again on the result, and Simplify comes last, once no more cuts follow.
 */
#include "engine/render/shapes/zone.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/content/content_node.h"
#include "engine/render/shapes/simplify.h"
#include "engine/render/shapes/solids.h"

namespace engine {
namespace {

/// A vertex this close to a border counts as lying on it, which spares slivers.
constexpr float OnBorder = 0.002f;
constexpr float WidestFacingCosine = 0.5f;
constexpr int ArchSides = 6;

/// A plane whose normal points out of the region.
struct Border {
    // Metres beyond the plane, negative inside. This needs a normal of length 1, which the
    // functions that add borders provide.
    float Outside(const Vec3& point) const { return Dot(normal, point) - distance; }

    Vec3 normal;
    float distance;
};

// A point is inside when it is inside each border, so a region without borders is all of space.
struct Region {
    std::vector<Border> borders;
    std::optional<Vec3> facing;
    std::string named;
};

// The two ends may come in either order. A range of (2, -1) gives a border facing backwards at -1
// and one facing forwards at 2.
void AddRange(Region& region, const std::optional<Vec2>& range, const Vec3& axis) {
    if (!range) return;
    region.borders.push_back({-axis, -std::min(range->x, range->y)});
    region.borders.push_back({axis, std::max(range->x, range->y)});
}

void AddOutline(Region& region, const std::vector<Vec2>& outline, const Vec3& firstAxis, const Vec3& secondAxis) {
    const float outwards = Sign(solids::SignedArea(outline));
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 along = Normalize(outline[(i + 1) % outline.size()] - outline[i]);
        // Turning the direction of an edge to the right points outwards if the outline runs from
        // the first axis towards the second; the sign of the area flips it for the other way
        // round. The bottom edge of such a square runs along (1, 0) and gets (0, -1).
        const Vec2 normal = Vec2(along.y, -along.x) * outwards;
        region.borders.push_back({firstAxis * normal.x + secondAxis * normal.y, Dot(normal, outline[i])});
    }
}

// Each side touches the circle, so the corners between sides lie about 4 percent beyond the
// radius. No side faces down, which leaves the bottom open.
void AddArch(Region& region, const Vec3& arch) {
    const Vec3 centre(0, arch.y, arch.x);
    for (int side = 0; side < ArchSides; ++side) {
        // The two lowest sides lean a little, so that the arch widens towards the ground.
        const float angle = Pi * Lerp(0.05f, 0.95f, static_cast<float>(side) / (ArchSides - 1));
        const Vec3 normal(0, std::sin(angle), std::cos(angle));
        region.borders.push_back({normal, Dot(normal, centre) + arch.z});
    }
}

Region RegionOf(const Zone& zone, const Vec3& reflection) {
    Region region;
    AddRange(region, zone.x, Axis::Right);
    AddRange(region, zone.y, Axis::Up);
    AddRange(region, zone.z, Axis::Forward);
    AddOutline(region, zone.side, Axis::Forward, Axis::Up);
    AddOutline(region, zone.front, Axis::Right, Axis::Up);
    AddOutline(region, zone.top, Axis::Right, Axis::Forward);
    if (zone.arch) AddArch(region, *zone.arch);
    // Flipping the normal alone mirrors the plane, because the mirror passes through the origin
    // and leaves the distance as it was.
    for (Border& border : region.borders) border.normal *= reflection;
    if (zone.facing) region.facing = Normalize(*zone.facing * reflection);
    region.named = zone.named;
    return region;
}

bool IsEligible(const Shape& shape, const Face& face, const Region& region) {
    // Labels count from 1, and 0 stands for a face without a name.
    if (!region.named.empty() && (face.label == 0 || shape.labels[face.label - 1] != region.named)) return false;
    const Vec3 area = shape.AreaVector(face);
    // Comparing with the length of the area vector saves normalizing it. A face without area fails
    // the test instead of dividing by zero.
    return !region.facing || Dot(area, *region.facing) > WidestFacingCosine * Length(area);
}

/// The polygons that `Reaches` cuts, kept from one face to the next so that cutting a large mesh allocates once.
struct Clipping {
    std::vector<Vec3> polygon;
    std::vector<Vec3> kept;
};

/// Whether anything is left of the face when all that is outside, or on a border, is cut away.
bool Reaches(const Shape& shape, const Face& face, const Region& region, Clipping& clipping) {
    std::vector<Vec3>& polygon = clipping.polygon;
    std::vector<Vec3>& kept = clipping.kept;
    polygon.clear();
    for (const std::uint32_t corner : face.corners) polygon.push_back(shape.vertices[corner]);
    for (const Border& border : region.borders) {
        kept.clear();
        // Cuts the polygon by one border at a time, keeping the corners inside and adding a point
        // where an edge crosses. Adding OnBorder draws the border inwards, so a face that merely
        // touches the region does not reach it. An empty polygon stays empty.
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Vec3& next = polygon[(i + 1) % polygon.size()];
            const float here = border.Outside(polygon[i]) + OnBorder;
            const float there = border.Outside(next) + OnBorder;
            if (here < 0) kept.push_back(polygon[i]);
            if ((here < 0) != (there < 0)) kept.push_back(Lerp(polygon[i], next, here / (here - there)));
        }
        // Both names are references into `clipping`, so this hands the result to the next border
        // and keeps both buffers.
        std::swap(polygon, kept);
    }
    return !polygon.empty() && IsEligible(shape, face, region);
}

/// Afterwards every face lies wholly inside the region or wholly outside.
void CutAlongBorders(Shape& shape, const Region& region) {
    Clipping clipping;
    // Borders take their turns, because each split makes new faces that the next border may have
    // to cut as well.
    for (const Border& border : region.borders) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, float> crossings;
        for (const Face& face : shape.faces) {
            for (int side = 0; side < 3; ++side) {
                // Putting the smaller index first gives an edge the same key from both of its
                // faces. They are then split at the same point, and no crack opens between them.
                const auto [from, to] = std::minmax(face.corners[side], face.corners[(side + 1) % 3]);
                const float here = border.Outside(shape.vertices[from]);
                const float there = border.Outside(shape.vertices[to]);
                // Testing the face against the whole region spares those that cross the endless
                // plane far away from it. Both ends must be clear of the border by more than
                // OnBorder.
                if (std::min(here, there) < -OnBorder && std::max(here, there) > OnBorder &&
                    Reaches(shape, face, region, clipping)) {
                    // The share of the way from the smaller index to the larger: with -1 here and
                    // 3 there it is 0.25.
                    crossings[{from, to}] = here / (here - there);
                }
            }
        }
        if (crossings.empty()) continue;
        shape.SplitEdges([&](std::uint32_t from, std::uint32_t to) {
            const auto crossing = crossings.find({from, to});
            return crossing == crossings.end() ? std::nullopt : std::optional(crossing->second);
        });
    }
}

bool IsInside(const Shape& shape, const Face& face, const Region& region) {
    // The centre is enough only because CutAlongBorders ran before; corners may still lie up to
    // OnBorder beyond a border.
    const Vec3 centre = shape.Centre(face);
    return IsEligible(shape, face, region) &&
           std::ranges::all_of(region.borders, [&](const Border& border) { return border.Outside(centre) < 0; });
}

void AddPushed(Shape& shape, const std::vector<Face>& patch, const Vec3& push, const std::optional<Color>& walls) {
    // Holds the edges with their direction. Neighbours run along a shared edge in opposite ways,
    // so an edge whose reverse is absent lies on the rim of the patch.
    std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
    std::map<std::uint32_t, std::uint32_t> moved;
    for (const Face& face : patch) {
        for (int side = 0; side < 3; ++side) {
            const std::uint32_t corner = face.corners[side];
            edges.emplace(corner, face.corners[(side + 1) % 3]);
            // Each corner is copied once, so the moved patch stays in one piece, while the faces
            // around it keep the old vertices.
            if (!moved.contains(corner)) moved[corner] = shape.AddVertex(shape.vertices[corner] + push);
        }
    }

    for (const Face& face : patch) {
        const auto [a, b, c] = face.corners;
        shape.AddFace({moved[a], moved[b], moved[c]}, face);
        Face wall = face;
        if (walls) wall.finish = {*walls, 0, 0, false};
        for (const auto& [from, to] : {std::pair(a, b), std::pair(b, c), std::pair(c, a)}) {
            // The wall runs along the rim in the same direction as the face that left it, so it
            // faces the right way and closes the gap.
            if (!edges.contains({to, from})) shape.AddQuad({from, to, moved[to], moved[from]}, wall);
        }
    }
}

void ApplyOnOneSide(const Zone& zone, Shape& shape, const Vec3& reflection) {
    const Region region = RegionOf(zone, reflection);
    CutAlongBorders(shape, region);

    std::vector<Face> patch;
    // Collects the faces inside while erasing them, so removal needs no more than not putting them
    // back.
    std::erase_if(shape.faces, [&](const Face& face) {
        const bool isInside = IsInside(shape, face, region);
        if (isInside) patch.push_back(face);
        return isInside;
    });
    if (zone.remove) return;

    for (Face& face : patch) {
        face.finish = zone.AppliedTo(face.finish);
        if (!zone.name.empty()) face.label = shape.LabelFor(zone.name);
    }
    if (zone.push == Vec3()) {
        shape.faces.insert(shape.faces.end(), patch.begin(), patch.end());
    } else {
        // The push is mirrored too, so that a zone pushed to the right goes to the left on the
        // other side.
        AddPushed(shape, patch, zone.push * reflection, zone.walls);
    }
}

}  // namespace

void Coat::Describe(Type<Coat>& type) {
    type.Field("color", &Coat::color);
    type.Field("glow", &Coat::glow);
    type.Field("gloss", &Coat::gloss);
    type.Field("shade", &Coat::shade);
    type.Field("name", &Coat::name);
}

Finish Coat::AppliedTo(Finish finish) const {
    if (color) {
        // Paint keeps the shades that it was given.
        finish.color = finish.isPaint ? finish.color * *color : PackedColor(*color);
        // Once coloured, a face is no longer paint, so a later coat replaces its colour instead of
        // multiplying it.
        finish.isPaint = false;
    }
    if (glow) finish.glow = ToByte(*glow);
    if (gloss) finish.gloss = ToByte(*gloss);
    // Shading comes last, so it acts on the new colour where there is one.
    return Shaded(finish, shade);
}

void Zone::Describe(Type<Zone>& type) {
    type.Base<Coat>();
    type.Field("x", &Zone::x).Attribute(SpaceRange);
    type.Field("y", &Zone::y).Attribute(SpaceRange);
    type.Field("z", &Zone::z).Attribute(SpaceRange);
    type.Field("side", &Zone::side).Attribute(SpaceRange);
    type.Field("front", &Zone::front).Attribute(SpaceRange);
    type.Field("top", &Zone::top).Attribute(SpaceRange);
    type.Field("arch", &Zone::arch).Attribute(SpaceRange);
    type.Field("facing", &Zone::facing);
    type.Field("named", &Zone::named);
    type.Field("mirror", &Zone::mirror);
    type.Field("remove", &Zone::remove);
    type.Field("push", &Zone::push).Attribute(SpaceRange);
    type.Field("walls", &Zone::walls);
}

void Zone::ApplyTo(Shape& shape) const {
    // Taken before the first cut, so that Simplify can tell the vertices added here from those the
    // shape came with.
    const std::size_t firstCutVertex = shape.vertices.size();
    ApplyOnOneSide(*this, shape, Vec3(1));
    // Works on the result of the first pass, so a face that lies in both regions gets the coat
    // twice.
    if (mirror) ApplyOnOneSide(*this, shape, {-1, 1, 1});
    Simplify(shape, firstCutVertex);
}

}  // namespace engine
