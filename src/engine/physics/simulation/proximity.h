#pragma once

#include <optional>

#include "engine/physics/simulation/geometry.h"

namespace engine::simulation {

/// Surfaces closer than this are in contact.
constexpr float ContactDistance = 0.02f;

/// How a first shape lies to a second one.
struct Gap {
    /// On the second shape's surface.
    btVector3 point;
    /// Of the second shape's surface, so pointing at the first.
    btVector3 normal;
    /// Negative where they overlap. In the result of a cast, the distance travelled.
    float distance;
};

/// The shortest way between two pieces.
Gap Measure(const Piece& first, const Piece& second);

/// Whether two pieces overlap or are nearer than a distance. Cheaper than measuring how deep they overlap.
bool AreWithin(const Piece& first, const Piece& second, float distance);

/// Where a piece that moves in a straight line first meets another. The distance is 0 if they overlap from the start.
std::optional<Gap> Sweep(Piece moving, const btVector3& direction, float length, const Piece& fixed);

/// Where a ray first meets a form from outside. A cache for the form's triangles, if there is one, changes nothing but
/// the time that it takes.
std::optional<Gap> CastRay(const btVector3& origin, const btVector3& direction, float length, const Geometry& geometry,
                           const btTransform& pose, TriangleCache* cache = nullptr);

/// Reports the points at which two pieces are in contact. Only the second may be a triangle.
void FindContacts(const Piece& first, const Piece& second, btDiscreteCollisionDetectorInterface::Result& contacts);

/// A move no longer than this is never cut into slices, whatever it comes near: it cannot carry a piece deeper than
/// the contact distance.
constexpr float UnslicedMove = ContactDistance / 2;

/// Into how many slices a move must be cut, so that the mover meets the other piece while it is barely inside it. Any
/// deeper, and the shortest way out may be over the top or through the far side.
int SlicesToMeet(const Piece& moving, const btVector3& move, const Piece& fixed);

}  // namespace engine::simulation
