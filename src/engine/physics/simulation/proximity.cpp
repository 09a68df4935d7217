#include "engine/physics/simulation/proximity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace engine::simulation {
namespace {

constexpr int SweepIterations = 32;
constexpr float SweepTolerance = 0.0005f;
/// The deepest that one slice may carry a piece into another.
constexpr float SliceDepth = 0.08f;
constexpr int MostSlices = 24;
/// A piece no further than this behind a triangle's plane lies on its face, whatever edge is nearer.
constexpr float FaceDepth = 0.1f;
/// In metres.
constexpr float ShortRay = 2;
/// What a gap that rules out a contact must exceed the contact distance by, far more than the rounding of a measure
/// far along a road.
constexpr float ClearRoom = 0.01f;

using Contacts = btDiscreteCollisionDetectorInterface::Result;

const btBoxShape* AsBox(const btConvexShape* shape) {
    return shape->getShapeType() == BOX_SHAPE_PROXYTYPE ? static_cast<const btBoxShape*>(shape) : nullptr;
}

const btTriangleShape* AsTriangle(const btConvexShape* shape) {
    return shape->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE ? static_cast<const btTriangleShape*>(shape) : nullptr;
}

btDiscreteCollisionDetectorInterface::ClosestPointInput Poses(const Piece& first, const Piece& second) {
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = first.pose;
    input.m_transformB = second.pose;
    return input;
}

/// How a piece stands over the plane of a triangle, on whichever side its middle is.
struct Stance {
    Stance(const Piece& piece, const Piece& triangle)
        : corner(triangle.pose(AsTriangle(triangle.shape)->m_vertices1[0])) {
        const btVector3* corners = AsTriangle(triangle.shape)->m_vertices1;
        normal = (corners[1] - corners[0]).cross(corners[2] - corners[0]).safeNormalize();
        lowest = Furthest(piece, -normal);
        highest = Furthest(piece, normal);
        low = HeightOf(lowest);
        high = HeightOf(highest);
        if (low + high < 0) {
            normal = -normal;
            low = -std::exchange(high, -low);
            std::swap(lowest, highest);
        }
    }

    static btVector3 Furthest(const Piece& piece, const btVector3& direction) {
        const btVector3 local = direction * piece.pose.getBasis();
        return piece.pose(piece.shape->localGetSupportingVertex(local));
    }

    float HeightOf(const btVector3& point) const { return normal.dot(point - corner); }

    btVector3 corner;
    btVector3 normal;
    /// The points of the piece furthest below and above the plane.
    btVector3 lowest;
    btVector3 highest;
    float low;
    float high;
};

/// The edges of a triangle, for telling the points that lie over it.
struct Outline {
    explicit Outline(const btTriangleShape& triangle) : corners(triangle.m_vertices1) {
        for (int edge = 0; edge < 3; ++edge) edges[edge] = corners[(edge + 1) % 3] - corners[edge];
        normal = edges[0].cross(corners[2] - corners[0]);
    }

    /// Of a point in the triangle's own space.
    bool LiesOver(const btVector3& point) const {
        for (int edge = 0; edge < 3; ++edge) {
            if (edges[edge].cross(point - corners[edge]).dot(normal) <= 0) return false;
        }
        return true;
    }

    const btVector3* corners;
    std::array<btVector3, 3> edges;
    btVector3 normal;
};

/// Whether a piece certainly cuts through a triangle, so that no axis can part them: the way from its lowest point to
/// its highest lies in the piece, and it crosses the plane over the triangle.
bool CutsThrough(const Piece& triangle, const Outline& outline, const Stance& stance) {
    if (stance.low >= 0 || stance.high <= 0) return false;
    const btVector3 crossing = stance.lowest.lerp(stance.highest, -stance.low / (stance.high - stance.low));
    return outline.LiesOver(triangle.pose.invXform(crossing));
}

/// One closest point would leave a sliding box rocking, so all its corners that stand on the face are reported.
void FindCornersOnFace(const Piece& piece, const Piece& triangle, const Outline& outline, const Stance& stance,
                       Contacts& contacts) {
    const auto tryCorner = [&](const btVector3& local, float skin) {
        const btVector3 corner = piece.pose(local);
        const float height = stance.HeightOf(corner);
        if (height - skin < ContactDistance && outline.LiesOver(triangle.pose.invXform(corner))) {
            contacts.addContactPoint(stance.normal, corner - stance.normal * height, height - skin);
        }
    };
    if (const btBoxShape* box = AsBox(piece.shape)) {
        // The corners in the order, and with the signs, that the box itself lists them.
        const btVector3 half = box->getHalfExtentsWithMargin();
        for (int index = 0; index < 8; ++index) {
            tryCorner(
                {index & 1 ? -half.x() : half.x(), index & 2 ? -half.y() : half.y(), index & 4 ? -half.z() : half.z()},
                0);
        }
        return;
    }
    if (!piece.shape->isPolyhedral()) return;
    const auto& polyhedron = static_cast<const btPolyhedralConvexShape&>(*piece.shape);
    for (int index = 0; index < polyhedron.getNumVertices(); ++index) {
        btVector3 local;
        polyhedron.getVertex(index, local);
        tryCorner(local, polyhedron.getMargin());
    }
}

/// Whether a piece lies so far from a triangle along some axis that measuring could never call it a contact: the
/// measured distance is never less than the gap along any axis. The sides of the edges in the triangle's plane serve
/// for every form; a box is also tried along its own axes and across them with the edges, which a box turned on a
/// seam needs.
bool LiesClearOf(const Piece& piece, const Piece& triangle, const Stance& stance) {
    const btVector3* local = AsTriangle(triangle.shape)->m_vertices1;
    const std::array<btVector3, 3> corners{triangle.pose(local[0]), triangle.pose(local[1]), triangle.pose(local[2])};
    const auto isClearAlong = [&](const btVector3& axis, float low, float high) {
        const float length = axis.length();
        if (length < SIMD_EPSILON) return false;
        const auto [least, most] = std::minmax({axis.dot(corners[0]), axis.dot(corners[1]), axis.dot(corners[2])});
        return std::max(least - high, low - most) > (ContactDistance + ClearRoom) * length;
    };
    std::array<btVector3, 3> edges;
    for (int edge = 0; edge < 3; ++edge) edges[edge] = corners[(edge + 1) % 3] - corners[edge];

    const btBoxShape* box = AsBox(piece.shape);
    if (!box) {
        for (const btVector3& edge : edges) {
            const btVector3 side = edge.cross(stance.normal);
            if (isClearAlong(side, side.dot(Stance::Furthest(piece, -side)), Infinity)) return true;
        }
        return false;
    }
    const btVector3 half = box->getHalfExtentsWithMargin();
    const btMatrix3x3& basis = piece.pose.getBasis();
    const btVector3 middle = piece.pose.getOrigin();
    const auto isBoxClearAlong = [&](const btVector3& axis) {
        const btVector3 reach = (axis * basis).absolute() * half;
        const float radius = reach.x() + reach.y() + reach.z();
        const float center = axis.dot(middle);
        return isClearAlong(axis, center - radius, center + radius);
    };
    for (int axis = 0; axis < 3; ++axis) {
        if (isBoxClearAlong(basis.getColumn(axis))) return true;
    }
    for (const btVector3& edge : edges) {
        if (isBoxClearAlong(edge.cross(stance.normal))) return true;
    }
    for (const btVector3& edge : edges) {
        for (int axis = 0; axis < 3; ++axis) {
            if (isBoxClearAlong(edge.cross(basis.getColumn(axis)))) return true;
        }
    }
    return false;
}

void FindTriangleContacts(const Piece& piece, const Piece& triangle, Contacts& contacts) {
    const Stance stance(piece, triangle);
    if (stance.low > ContactDistance) return;
    const Outline outline(*AsTriangle(triangle.shape));
    // Most pieces that a test of the axes cannot part cut through the triangle, and telling that takes far less.
    if (!CutsThrough(triangle, outline, stance) && LiesClearOf(piece, triangle, stance)) return;
    const Gap gap = Measure(piece, triangle);
    if (gap.distance > ContactDistance) return;
    if (stance.low < -FaceDepth) return contacts.addContactPoint(gap.normal, gap.point, gap.distance);

    // The face's normal in place of the edge's is what lets a body slide from one triangle to the next.
    contacts.addContactPoint(stance.normal, gap.point, std::max(gap.distance, stance.low));
    FindCornersOnFace(piece, triangle, outline, stance, contacts);
}

/// Whether the middle of a box, sphere or capsule lies well inside a box, inside the cores that the search of the
/// shortest way measures, so that the two certainly overlap. Telling that takes far less than the search.
bool HoldsMiddleOf(const Piece& container, const Piece& piece) {
    const btBoxShape* box = AsBox(container.shape);
    const int type = piece.shape->getShapeType();
    if (!box || (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE))
        return false;
    const btVector3 middle = container.pose.invXform(piece.pose.getOrigin()).absolute();
    const btVector3 core = box->getHalfExtentsWithoutMargin() - btVector3(1, 1, 1) * ClearRoom;
    return middle.x() < core.x() && middle.y() < core.y() && middle.z() < core.z();
}

/// Tries the fifteen axes that could part two boxes of these halves, until `visit` answers false for one: it is given
/// how far apart along the axis their halves reach and their middles lie, and the axis's length. Parallel edges give
/// no axis of their own; the faces' axes stand for it.
template <class Visit>
bool AllPartingAxes(const Piece& first, const btVector3& firstHalf, const Piece& second, const btVector3& secondHalf,
                    Visit visit) {
    const btMatrix3x3& firstBasis = first.pose.getBasis();
    const btMatrix3x3& secondBasis = second.pose.getBasis();
    const btVector3 between = second.pose.getOrigin() - first.pose.getOrigin();
    const auto along = [&](const btVector3& axis) {
        const float length = axis.length();
        if (length < SIMD_EPSILON) return true;
        const float reach =
            (axis * firstBasis).absolute().dot(firstHalf) + (axis * secondBasis).absolute().dot(secondHalf);
        return visit(reach, std::abs(axis.dot(between)), length);
    };
    for (int axis = 0; axis < 3; ++axis) {
        if (!along(firstBasis.getColumn(axis)) || !along(secondBasis.getColumn(axis))) return false;
    }
    for (int firstAxis = 0; firstAxis < 3; ++firstAxis) {
        for (int secondAxis = 0; secondAxis < 3; ++secondAxis) {
            if (!along(firstBasis.getColumn(firstAxis).cross(secondBasis.getColumn(secondAxis)))) return false;
        }
    }
    return true;
}

/// Whether the cores of two boxes, which the search of the shortest way rounds by their margins, overlap along every
/// axis that could part them by more than that search could ever be off, so that the two certainly overlap. Boxes
/// partly inside each other, such as a car in a gate across the road, are told at once.
bool CoresOverlapDeeply(const Piece& first, const Piece& second) {
    const btBoxShape* firstBox = AsBox(first.shape);
    const btBoxShape* secondBox = AsBox(second.shape);
    if (!firstBox || !secondBox) return false;
    return AllPartingAxes(
        first, firstBox->getHalfExtentsWithoutMargin(), second, secondBox->getHalfExtentsWithoutMargin(),
        [](float reach, float between, float length) { return reach - between > ClearRoom * length; });
}

/// How far apart two boxes are at least, by the axis that parts them most; 0 for any other forms. The shortest way
/// between them, measured, is never shorter.
float LeastGap(const Piece& first, const Piece& second) {
    const btBoxShape* firstBox = AsBox(first.shape);
    const btBoxShape* secondBox = AsBox(second.shape);
    if (!firstBox || !secondBox) return 0;
    float gap = 0;
    AllPartingAxes(first, firstBox->getHalfExtentsWithMargin(), second, secondBox->getHalfExtentsWithMargin(),
                   [&gap](float reach, float between, float length) {
                       gap = std::max(gap, (between - reach) / length);
                       return true;
                   });
    return gap;
}

std::optional<Gap> CastRayAtBox(const btVector3& origin, const btVector3& direction, float length,
                                const btBoxShape& box) {
    const btVector3 extent = box.getHalfExtentsWithMargin();
    btVector3 normal(0, 0, 0);
    float entry = -1;
    float exit = length;
    for (int axis = 0; axis < 3; ++axis) {
        if (btFuzzyZero(direction[axis])) {
            if (std::abs(origin[axis]) > extent[axis]) return {};
            continue;
        }
        const float side = direction[axis] > 0 ? -1.0f : 1.0f;
        const float near = (side * extent[axis] - origin[axis]) / direction[axis];
        exit = std::min(exit, (-side * extent[axis] - origin[axis]) / direction[axis]);
        if (near > entry) {
            entry = near;
            normal.setZero();
            normal[axis] = side;
        }
    }
    if (entry < 0 || entry > exit) return {};
    return Gap{origin + direction * entry, normal, entry};
}

std::optional<Gap> CastRayAtTriangles(const btVector3& origin, const btVector3& direction, float length,
                                      const Geometry& geometry, TriangleCache* cache) {
    struct Nearest : btTriangleRaycastCallback {
        using btTriangleRaycastCallback::btTriangleRaycastCallback;

        btScalar reportHit(const btVector3& hitNormal, btScalar fraction, int, int) override {
            normal = hitNormal;
            return fraction;
        }

        std::optional<btVector3> normal;
    } nearest(origin, origin + direction * length);

    // A short ray, such as a wheel's, meets the same triangles in the same order when the tree is walked by its bounds,
    // which compares whole numbers where the walk along a ray unpacks each box.
    if (length > ShortRay) {
        geometry.Triangles()->performRaycast(&nearest, nearest.m_from, nearest.m_to);
    } else {
        btVector3 low = nearest.m_from;
        btVector3 high = nearest.m_from;
        low.setMin(nearest.m_to);
        high.setMax(nearest.m_to);
        geometry.ForEachTriangle(low, high, nearest, cache);
    }
    if (!nearest.normal) return {};
    const float distance = nearest.m_hitFraction * length;
    return Gap{origin + direction * distance, *nearest.normal, distance};
}

}  // namespace

Gap Measure(const Piece& first, const Piece& second) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btPointCollector found;
    btGjkPairDetector(first.shape, second.shape, &simplex, &depth)
        .getClosestPoints(Poses(first, second), found, nullptr);
    // The search fails only where the surfaces coincide.
    if (!found.m_hasResult) return {first.pose.getOrigin(), btVector3(0, 0, 0), 0};
    return {found.m_pointInWorld, found.m_normalOnBInWorld, found.m_distance};
}

bool AreWithin(const Piece& first, const Piece& second, float distance) {
    if (distance >= 0 &&
        (HoldsMiddleOf(first, second) || HoldsMiddleOf(second, first) || CoresOverlapDeeply(first, second))) {
        return true;
    }
    btVoronoiSimplexSolver simplex;
    btPointCollector found;
    // Without a depth solver the detector gives up as soon as it finds the two overlapping, which is answer enough.
    btGjkPairDetector(first.shape, second.shape, &simplex, nullptr)
        .getClosestPoints(Poses(first, second), found, nullptr);
    return !found.m_hasResult || found.m_distance < distance;
}

std::optional<Gap> Sweep(Piece moving, const btVector3& direction, float length, const Piece& fixed) {
    const btVector3 start = moving.pose.getOrigin();
    btVector3 normal = -direction;
    float travelled = 0;
    for (int iteration = 0; iteration < SweepIterations; ++iteration) {
        const Gap gap = Measure(moving, fixed);
        if (!gap.normal.fuzzyZero()) normal = gap.normal;
        if (gap.distance <= SweepTolerance) return Gap{gap.point, normal, travelled};

        // Nothing can be met before the plane that separates the two is reached.
        const float approach = -direction.dot(normal);
        if (approach <= 0 || travelled + gap.distance / approach > length) break;
        travelled += gap.distance / approach;
        moving.pose.setOrigin(start + direction * travelled);
    }
    return {};
}

std::optional<Gap> CastRay(const btVector3& origin, const btVector3& direction, float length, const Geometry& geometry,
                           const btTransform& pose, TriangleCache* cache) {
    const btVector3 localOrigin = pose.invXform(origin);
    const btVector3 localDirection = direction * pose.getBasis();
    const btConvexShape* convex = geometry.Convex();
    std::optional<Gap> hit;
    if (!convex) {
        hit = CastRayAtTriangles(localOrigin, localDirection, length, geometry, cache);
    } else if (const btBoxShape* box = AsBox(convex)) {
        hit = CastRayAtBox(localOrigin, localDirection, length, *box);
    } else {
        const btSphereShape tip(0);
        hit = Sweep({&tip, btTransform(btMatrix3x3::getIdentity(), localOrigin)}, localDirection, length,
                    {convex, btTransform::getIdentity()});
        if (hit && hit->distance == 0) return {};
    }
    if (!hit) return {};
    return Gap{origin + direction * hit->distance, pose.getBasis() * hit->normal, hit->distance};
}

void FindContacts(const Piece& first, const Piece& second, Contacts& contacts) {
    if (AsTriangle(second.shape)) return FindTriangleContacts(first, second, contacts);

    const btBoxShape* firstBox = AsBox(first.shape);
    const btBoxShape* secondBox = AsBox(second.shape);
    if (firstBox && secondBox) {
        // Growing one box by the contact distance makes the detector report a whole face just before it lands.
        struct Shrunk : Contacts {
            explicit Shrunk(Contacts& contacts) : contacts(contacts) {}
            void setShapeIdentifiersA(int, int) override {}
            void setShapeIdentifiersB(int, int) override {}
            void addContactPoint(const btVector3& normal, const btVector3& point, btScalar distance) override {
                contacts.addContactPoint(normal, point, distance + ContactDistance);
            }
            Contacts& contacts;
        } shrunk(contacts);
        const btBoxShape grown(firstBox->getHalfExtentsWithMargin() + btVector3(1, 1, 1) * ContactDistance);
        btBoxBoxDetector(&grown, secondBox).getClosestPoints(Poses(first, second), shrunk, nullptr);
    } else if (const Gap gap = Measure(first, second); gap.distance < ContactDistance) {
        contacts.addContactPoint(gap.normal, gap.point, gap.distance);
    }
}

int SlicesToMeet(const Piece& moving, const btVector3& move, const Piece& fixed) {
    float distance = 0;
    float approach = 0;
    float depth = SliceDepth;
    if (move.length2() <= UnslicedMove * UnslicedMove) return 1;
    if (const btTriangleShape* triangle = AsTriangle(fixed.shape)) {
        // A move that comes no nearer to the plane than the contact distance needs no slices, whichever side the piece
        // is on and however deep it is, and telling that takes no search of the piece's corners.
        const btVector3* corners = triangle->m_vertices1;
        const btVector3 normal = (corners[1] - corners[0]).cross(corners[2] - corners[0]).safeNormalize();
        if (std::abs(move.dot(normal)) <= ContactDistance) return 1;
        const Stance stance(moving, fixed);
        distance = stance.low;
        approach = -move.dot(stance.normal);
        depth = std::clamp((stance.high - stance.low) / 3, ContactDistance, SliceDepth);
    } else if (const float length = move.length(); length > depth) {
        // A box that the move cannot carry more than a slice's depth past the gap to another needs no search.
        if (length - depth <= LeastGap(moving, fixed) - ClearRoom) return 1;
        const Gap gap = Measure(moving, fixed);
        distance = gap.distance;
        approach = -move.dot(gap.normal);
    }
    if (approach <= std::max(distance, 0.0f) + depth) return 1;
    return static_cast<int>(std::min(std::ceil(approach / depth), static_cast<float>(MostSlices)));
}

}  // namespace engine::simulation
