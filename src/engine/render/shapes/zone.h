#pragma once

#include "engine/render/shapes/shape.h"

namespace engine {

/// What a piece of a recipe, or a zone of it, says about the looks of its faces. What is absent stays as it is.
struct Coat {
    static void Describe(Type<Coat>& type);

    Finish AppliedTo(Finish finish) const;

    std::optional<Color> color;
    std::optional<float> glow;
    std::optional<float> gloss;
    /// Multiplies the brightness.
    float shade = 1;
    /// Lets another recipe pick these faces.
    std::string name;
};

/// A convex region of space, and what becomes of the faces inside it. They are cut exactly along its border. Each
/// limit that is given narrows it.
struct Zone : Coat {
    static void Describe(Type<Zone>& type);

    void ApplyTo(Shape& shape) const;

    /// Ranges along the axes.
    std::optional<Vec2> x;
    std::optional<Vec2> y;
    std::optional<Vec2> z;
    /// Convex outlines: of (z, y) as seen from the side, of (x, y) from the front, of (x, z) from the top.
    std::vector<Vec2> side;
    std::vector<Vec2> front;
    std::vector<Vec2> top;
    /// The z, y and radius of an arch as seen from the side, open at the bottom.
    std::optional<Vec3> arch;
    /// Takes only the faces that look this way, within 60 degrees.
    std::optional<Vec3> facing;
    /// Takes only the faces that have this name already.
    std::string named;
    /// Does the same on the other side of x = 0.
    bool mirror = false;

    bool remove = false;
    /// Moves the faces, and joins them to their old border by walls.
    Vec3 push;
    /// The colour of those walls, where it is not that of the faces.
    std::optional<Color> walls;
};

}  // namespace engine
