#pragma once

#include "engine/render/shapes/shape.h"

/// The solids that recipes start from. Outlines may run either way round.
namespace engine::solids {

/// A closed loop of points: one cross-section of a solid.
using Ring = std::vector<Vec3>;

/// A closed skin over rings of equally many points, with a lid on each end.
Shape Loft(const std::vector<Ring>& rings);
/// An outline in x and y, drawn out along z to both sides. A bevel cuts off the edges of its two ends.
Shape Extrusion(const std::vector<Vec2>& outline, float depth, float bevel);
Shape Box(Vec3 size, float bevel);
/// A profile of (radius, y) turned about the y axis. One that ends where it starts makes a ring.
Shape Lathe(const std::vector<Vec2>& profile, int sides);
Shape Sphere(float radius, int sides);
/// A rod through points.
Shape Tube(const std::vector<Vec3>& points, float radius, int sides);
/// A flat outline, seen from both sides.
Shape Sheet(const Ring& outline);

/// Twice the area of an outline; positive when it runs from the first axis towards the second.
float SignedArea(const std::vector<Vec2>& outline);

}  // namespace engine::solids
