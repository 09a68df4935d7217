/*
 * Turns a recipe into a finished shape by running a fixed row of steps over one set of vertices
 * and faces. `Build` gathers the solids, bends and trims them, gives them their coat and finally
 * sets down the copies; each step works on what the earlier ones left, so their order is part of
 * the result. Recipes nest, as a part is itself a shape that was built before the outer recipe
 * takes it in. A recipe that cannot be built throws, and reading it from content reports that on
 * its node.
 */
#include "engine/render/shapes/recipe.h"

#include <stdexcept>

#include "engine/content/content_node.h"
#include "engine/render/shapes/solids.h"

namespace engine {
namespace {

// Smaller limits count as this one, which keeps a tiny value from splitting a shape into endless
// faces.
constexpr float FinestSubdivision = 0.01f;

// Makes one ring for each section. A section without an outline takes over the last one, so it may
// change just the height, scale or shift; the first needs its own, or its ring is empty.
Shape Lofted(const std::vector<LoftSection>& sections) {
    std::vector<solids::Ring> rings;
    std::vector<Vec2> outline;
    for (const LoftSection& section : sections) {
        if (!section.points.empty()) outline = section.points;
        if (!section.half.empty()) {
            outline = section.half;
            // The mirrored points follow in reverse, so that the outline runs on round the shape:
            // (1, 0), (1, 2) is continued by (-1, 2), (-1, 0).
            for (auto point = section.half.rbegin(); point != section.half.rend(); ++point) {
                outline.emplace_back(-point->x, point->y);
            }
        }
        solids::Ring& ring = rings.emplace_back();
        for (const Vec2& point : outline) ring.emplace_back(point * section.scale + section.shift, section.z);
    }
    return solids::Loft(rings);
}

// The size is the radius and the full height, centred on the origin. A size of (1, 4) with a bevel
// of 0.25 gives the profile (0.75, -2), (1, -1.75), (1, 1.75), (0.75, 2).
Shape Cylinder(Vec2 size, float bevel, int sides) {
    const float half = size.y / 2;
    if (bevel <= 0) return solids::Lathe({{size.x, -half}, {size.x, half}}, sides);
    const float inner = size.x - bevel;
    return solids::Lathe({{inner, -half}, {size.x, bevel - half}, {size.x, half - bevel}, {inner, half}}, sides);
}

// The kinds do not exclude each other: whatever the recipe fills in is joined into one shape, and
// one that yields no faces is refused.
Shape Gathered(const ShapeRecipe& recipe) {
    Shape shape;
    if (recipe.box) shape.Append(solids::Box(*recipe.box, recipe.bevel));
    if (recipe.cylinder) shape.Append(Cylinder(*recipe.cylinder, recipe.bevel, recipe.sides));
    if (const auto& cone = recipe.cone)
        shape.Append(solids::Lathe({{cone->x, -cone->y / 2}, {0, cone->y / 2}}, recipe.sides));
    if (recipe.sphere) shape.Append(solids::Sphere(*recipe.sphere, recipe.sides));
    if (!recipe.lathe.empty()) shape.Append(solids::Lathe(recipe.lathe, recipe.sides));
    if (!recipe.extrude.empty()) shape.Append(solids::Extrusion(recipe.extrude, recipe.depth, recipe.bevel));
    if (!recipe.loft.empty()) shape.Append(Lofted(recipe.loft));
    if (!recipe.tube.empty()) shape.Append(solids::Tube(recipe.tube, recipe.radius, recipe.sides));
    if (!recipe.sheet.empty()) shape.Append(solids::Sheet(recipe.sheet));
    if (recipe.include) shape.Append(Shape(*recipe.include));
    for (const Shape& part : recipe.parts) shape.Append(part);
    if (shape.faces.empty()) throw std::invalid_argument("The recipe makes no faces");
    return shape;
}

void Taper(Shape& shape, Vec2 topScale) {
    if (topScale == Vec2(1)) return;
    Bounds bounds;
    for (const Vec3& vertex : shape.vertices) bounds.Include(vertex);
    for (Vec3& vertex : shape.vertices) {
        // The lowest vertices keep their width and the highest take the full scale. With a top
        // scale of 0.5, a vertex halfway up is scaled by 0.75. The second number of the scale acts
        // on z.
        const Vec2 scale = Lerp(Vec2(1), topScale, InverseLerp(bounds.min.y, bounds.max.y, vertex.y));
        vertex *= Vec3(scale.x, 1, scale.y);
    }
}

void Subdivide(Shape& shape, float longestEdge) {
    if (longestEdge <= 0) return;
    shape.SplitEdges([&](std::uint32_t from, std::uint32_t to) {
        const float length = Distance(shape.vertices[from], shape.vertices[to]);
        // An edge that is too long is split at its middle; no value leaves it whole.
        return length > std::max(longestEdge, FinestSubdivision) ? std::optional(0.5f) : std::nullopt;
    });
}

// Keeps only the named faces, or only the others. All names are checked before any face goes, so
// an unknown one throws with the shape untouched. The faces' vertices stay in the list.
void Pick(Shape& shape, const std::vector<std::string>& names, bool keepsNamed) {
    if (names.empty()) return;
    for (const std::string& name : names) {
        if (std::ranges::count(shape.labels, name) == 0)
            throw std::invalid_argument("No faces are named \"" + name + '"');
    }
    std::erase_if(shape.faces, [&](const Face& face) {
        // Labels count from 1, as 0 marks a face without a name; label 2 stands for `labels[1]`.
        const bool isNamed = face.label != 0 && std::ranges::count(names, shape.labels[face.label - 1]) > 0;
        return isNamed != keepsNamed;
    });
}

void Roughen(Shape& shape, const ShapeRecipe& recipe) {
    for (Vec3& vertex : shape.vertices) {
        // The stream is picked by the seed and the vertex's own place, so vertices that coincide
        // move alike and seams between faces stay closed.
        if (recipe.jitter != 0) vertex += StreamFor(recipe.seed, vertex).InsideUnitSphere() * recipe.jitter;
        if (recipe.crumple != 0) vertex = Crumpled(vertex, recipe.crumple);
    }
}

/// A piece's coat goes on the faces that have none yet, so inner pieces and zones hold over outer ones.
void ApplyCoat(Shape& shape, const ShapeRecipe& recipe) {
    for (Face& face : shape.faces) {
        if (face.finish.isPaint) face.finish = recipe.AppliedTo(face.finish);
        if (face.label == 0 && !recipe.name.empty()) face.label = shape.LabelFor(recipe.name);
    }
    if (recipe.vary > 0) shape.VaryBrightness(recipe.vary, recipe.seed);
}

void Line(Shape& shape, const Color& color) {
    // The loop runs over a copy, because adding to the list while going through it would
    // invalidate the iteration.
    for (Face face : std::vector(shape.faces)) {
        // Swapping two corners reverses the winding, so the new face looks the other way on the
        // same vertices.
        std::swap(face.corners[0], face.corners[1]);
        face.finish = {color, 0, 0, false};
        shape.faces.push_back(face);
    }
}

Shape Placed(const Shape& shape, const ShapeRecipe& recipe) {
    const Mat4 step = Compose(recipe.repeat.step, FromEuler(recipe.repeat.turn), Vec3(1));
    const Mat4 mirror = Compose({}, Quat(), {-1, 1, 1});
    Shape placed;
    Mat4 placement = Compose(recipe.at, FromEuler(recipe.turn), recipe.scale);
    for (int copy = 0; copy < recipe.repeat.count; ++copy) {
        placed.Append(shape, placement);
        if (recipe.mirror) placed.Append(shape, mirror * placement);
        // The step is applied after the placement and adds up from copy to copy: starting at x = 1
        // with a step of 2 along x, the copies stand at 1, 3 and 5, and their mirror images at -1,
        // -3 and -5. A count of 0 leaves the shape empty.
        placement = step * placement;
    }
    placed.damage = recipe.damage;
    return placed;
}

}  // namespace

void Shape::Describe(Type<Shape>& type) {
    type.ReadsContentWith([](Shape& shape, const ContentNode& node) {
        // Text refers to a mesh, which is converted as it is; anything else is read as a recipe.
        if (node.IsText()) {
            shape = Shape(*node.As<std::shared_ptr<Mesh>>());
            return;
        }
        const auto recipe = node.As<ShapeRecipe>();
        try {
            shape = recipe.Build();
        } catch (const std::logic_error& error) {
            node.Fail(error.what());
        }
    });
}

void LoftSection::Describe(Type<LoftSection>& type) {
    type.Field("z", &LoftSection::z).Attribute(SpaceRange);
    type.Field("points", &LoftSection::points).Attribute(SpaceRange);
    type.Field("half", &LoftSection::half).Attribute(SpaceRange);
    type.Field("scale", &LoftSection::scale).Attribute(ScaleRange);
    type.Field("shift", &LoftSection::shift).Attribute(SpaceRange);
}

void Repetition::Describe(Type<Repetition>& type) {
    type.Field("count", &Repetition::count);
    type.Field("step", &Repetition::step).Attribute(SpaceRange);
    type.Field("turn", &Repetition::turn);
}

void ShapeRecipe::Describe(Type<ShapeRecipe>& type) {
    type.Base<Coat>();
    type.Field("box", &ShapeRecipe::box).Attribute(SpaceRange);
    type.Field("cylinder", &ShapeRecipe::cylinder).Attribute(SpaceRange);
    type.Field("cone", &ShapeRecipe::cone).Attribute(SpaceRange);
    type.Field("sphere", &ShapeRecipe::sphere).Attribute(SpaceRange);
    type.Field("lathe", &ShapeRecipe::lathe).Attribute(SpaceRange);
    type.Field("extrude", &ShapeRecipe::extrude).Attribute(SpaceRange);
    type.Field("loft", &ShapeRecipe::loft);
    type.Field("tube", &ShapeRecipe::tube).Attribute(SpaceRange);
    type.Field("sheet", &ShapeRecipe::sheet).Attribute(SpaceRange);
    type.Field("include", &ShapeRecipe::include);
    type.Field("parts", &ShapeRecipe::parts);
    type.Field("sides", &ShapeRecipe::sides);
    type.Field("depth", &ShapeRecipe::depth).Attribute(SpaceRange);
    type.Field("radius", &ShapeRecipe::radius).Attribute(SpaceRange);
    type.Field("bevel", &ShapeRecipe::bevel).Attribute(SpaceRange);
    type.Field("taper", &ShapeRecipe::taper).Attribute(ScaleRange);
    type.Field("zones", &ShapeRecipe::zones);
    type.Field("subdivide", &ShapeRecipe::subdivide);
    type.Field("only", &ShapeRecipe::only);
    type.Field("without", &ShapeRecipe::without);
    type.Field("jitter", &ShapeRecipe::jitter).Attribute(SpaceRange);
    type.Field("crumple", &ShapeRecipe::crumple).Attribute(SpaceRange);
    type.Field("vary", &ShapeRecipe::vary);
    type.Field("seed", &ShapeRecipe::seed);
    type.Field("lining", &ShapeRecipe::lining);
    type.Field("scale", &ShapeRecipe::scale).Attribute(ScaleRange);
    type.Field("turn", &ShapeRecipe::turn);
    type.Field("at", &ShapeRecipe::at).Attribute(SpaceRange);
    type.Field("repeat", &ShapeRecipe::repeat);
    type.Field("mirror", &ShapeRecipe::mirror);
    type.Field("damage", &ShapeRecipe::damage).Attribute(SpaceRange);
}

Shape ShapeRecipe::Build() const {
    Shape shape = Gathered(*this);
    Taper(shape, taper);
    for (const Zone& zone : zones) zone.ApplyTo(shape);
    // The recipe's own name is given only in `ApplyCoat`, so the picking cannot find it here
    // unless an inner piece or a zone has brought the same one.
    Pick(shape, only, true);
    Pick(shape, without, false);
    // Splitting comes after the picking, so dropped faces cost nothing, and before the roughening,
    // so the new vertices are moved as well.
    Subdivide(shape, subdivide);
    Roughen(shape, *this);
    ApplyCoat(shape, *this);
    // The lining follows the coat, so its faces keep their own colour and do not take part in this
    // recipe's brightness variation.
    if (lining) Line(shape, *lining);
    return Placed(shape, *this);
}

}  // namespace engine
