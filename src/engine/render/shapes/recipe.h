#pragma once

#include "engine/render/shapes/zone.h"

namespace engine {

/// A cross-section of a loft.
struct LoftSection {
    static void Describe(Type<LoftSection>& type);

    float z = 0;
    /// The whole outline, or its right half from bottom to top. With neither, the last outline given is used again.
    std::vector<Vec2> points;
    std::vector<Vec2> half;
    Vec2 scale{1, 1};
    Vec2 shift;
};

/// Copies of a piece, each moved and turned once more than the one before.
struct Repetition {
    static void Describe(Type<Repetition>& type);

    int count = 1;
    Vec3 step;
    Vec3 turn;
};

/// One piece of a mesh: solids and other pieces, and what is done to them, in the order of the fields.
struct ShapeRecipe : Coat {
    static void Describe(Type<ShapeRecipe>& type);

    /// Throws when the recipe makes no sense.
    Shape Build() const;

    std::optional<Vec3> box;
    /// Radius and height.
    std::optional<Vec2> cylinder;
    std::optional<Vec2> cone;
    std::optional<float> sphere;
    std::vector<Vec2> lathe;
    std::vector<Vec2> extrude;
    std::vector<LoftSection> loft;
    std::vector<Vec3> tube;
    std::vector<Vec3> sheet;
    std::shared_ptr<Mesh> include;
    std::vector<Shape> parts;

    int sides = 8;
    float depth = 1;
    float radius = 0.05f;
    float bevel = 0;

    /// Scales x and z at the top.
    Vec2 taper{1, 1};
    std::vector<Zone> zones;
    /// Keeps, or drops, the faces with these names.
    std::vector<std::string> only;
    std::vector<std::string> without;
    /// Splits edges that are longer than this.
    float subdivide = 0;
    float jitter = 0;
    float crumple = 0;
    float vary = 0;
    int seed = 0;
    /// Gives every face a back of this colour.
    std::optional<Color> lining;

    Vec3 scale{1, 1, 1};
    Vec3 turn;
    Vec3 at;
    Repetition repeat;
    bool mirror = false;
    float damage = 0;
};

}  // namespace engine
