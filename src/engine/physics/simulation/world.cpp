#include "engine/physics/simulation/world.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/physics/simulation/manifold_writer.h"
#include "engine/runtime/block_pool.h"

namespace engine::simulation {
namespace {

/// Bodies rest this far inside each other, which keeps their contact from flickering.
constexpr float RestingDepth = 0.004f;
constexpr float SlowestBounce = 1;
constexpr std::size_t SpareRoom = 256;

const btVector3 Zero(0, 0, 0);
const btVector3 Gravity(0, -9.81f, 0);

bool HasTrigger(const Pair& pair) {
    return pair.first->isTrigger || pair.second->isTrigger;
}

/// A joint moves nothing between two kinematic bodies, so one of them may sleep while the other is moved about.
bool WakesAcross(const Solid& solid, const Solid& other) {
    return solid.IsDynamic() || other.IsDynamic();
}

/// The motion that lies ahead of a shape in this step; a kinematic one has already arrived.
btVector3 VelocityAhead(const Shape& shape) {
    return IsDynamic(shape) ? VelocityOf(shape) : Zero;
}

btVector3 VelocityAt(const btCollisionObject& object, const btVector3& point) {
    const btRigidBody& rigid = *btRigidBody::upcast(&object);
    return rigid.getVelocityInLocalPoint(point - rigid.getCenterOfMassPosition());
}

/// Visits the pieces of a pair that may meet while the first shape makes a move.
template <class Visitor>
void ForEachPiecePair(Pair& pair, const btVector3& move, Visitor visit) {
    const btDbvtVolume region = Swept(pair.first->bounds, move);
    if (!Intersect(region, pair.second->bounds)) return;
    const Piece first{pair.first->geometry.Convex(), pair.first->pose};
    pair.second->geometry.ForEachPiece(
        pair.second->pose, region, [&](const Piece& second) { visit(first, second); }, &pair.triangles);
}

/// How a region of the world lies to a box, along the box's own axes. A thin box turned across the world's axes, such
/// as a gate over a road, has far larger bounds than itself.
enum class Placing { Unknown, Outside, Inside };

Placing PlacingIn(const btDbvtVolume& region, const Shape& shape) {
    const btConvexShape* convex = shape.geometry.Convex();
    if (!convex || convex->getShapeType() != BOX_SHAPE_PROXYTYPE) return Placing::Unknown;
    const btVector3 half = static_cast<const btBoxShape*>(convex)->getHalfExtentsWithMargin();
    const btVector3 center = shape.pose.invXform(region.Center());
    const btVector3 extent = region.Extents();
    const btMatrix3x3& basis = shape.pose.getBasis();
    bool isInside = true;
    for (int axis = 0; axis < 3; ++axis) {
        const float reach = basis.getColumn(axis).absolute().dot(extent);
        if (std::abs(center[axis]) > half[axis] + reach) return Placing::Outside;
        isInside = isInside && std::abs(center[axis]) + reach < half[axis];
    }
    return isInside ? Placing::Inside : Placing::Unknown;
}

/// Tells at a glance how a pair with a trigger box lies, where the bounds of the other are wholly outside the box or
/// wholly inside it where it is now. Either may be the box; the first is moved by `back`.
Placing PlacingOfPair(const Pair& pair, const btVector3& back) {
    if (PlacingIn(Swept(pair.first->bounds, back), *pair.second) == Placing::Outside ||
        PlacingIn(Swept(pair.second->bounds, -back), *pair.first) == Placing::Outside) {
        return Placing::Outside;
    }
    const auto isWithin = [](const Shape& shape, const Shape& box) {
        return shape.geometry.Convex() && PlacingIn(shape.bounds, box) == Placing::Inside;
    };
    return isWithin(*pair.first, *pair.second) || isWithin(*pair.second, *pair.first) ? Placing::Inside
                                                                                      : Placing::Unknown;
}

/// Where faces land flat on each other, the point is the middle of what touches.
Meeting DescribeContact(const Pair& pair) {
    const btPersistentManifold& manifold = pair.manifold;
    const btManifoldPoint* deepest = &manifold.getContactPoint(0);
    btVector3 middle = Zero;
    for (int index = 0; index < manifold.getNumContacts(); ++index) {
        const btManifoldPoint& point = manifold.getContactPoint(index);
        middle += point.m_positionWorldOnB / static_cast<float>(manifold.getNumContacts());
        if (point.getDistance() < deepest->getDistance()) deepest = &point;
    }
    const btVector3 velocity = VelocityAt(*manifold.getBody1(), middle) - VelocityAt(*manifold.getBody0(), middle);
    return {MeetingKind::Contact, pair.first, pair.second, middle, deepest->m_normalWorldOnB, velocity};
}

}  // namespace

void RoomySolver::MakeRoom() {
    constexpr int Bodies = 128;
    constexpr int Contacts = 256;
    constexpr int JointRows = 64;
    m_tmpSolverBodyPool.reserve(Bodies);
    m_tmpSolverContactConstraintPool.reserve(Contacts);
    // Two directions of friction for each contact.
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * Contacts);
    m_tmpSolverNonContactConstraintPool.reserve(JointRows);
    m_orderTmpConstraintPool.reserve(Contacts);
    m_orderFrictionConstraintPool.reserve(2 * Contacts);
    m_orderNonContactConstraintPool.reserve(JointRows);
    m_tmpConstraintSizesPool.reserve(JointRows);
}

namespace {

/// Bullet frees without a size, so each of its blocks keeps its own in front of it, in room that keeps the alignment.
constexpr std::size_t SizeRoom = alignof(std::max_align_t);

/// Bullet's memory comes from the pool, so that the many small blocks that a crash asks for and gives back are used
/// again; and the pool's from where all other memory comes, so that it is counted with it.
void* AllocateForBullet(std::size_t size) {
    auto* block = static_cast<std::byte*>(BlockPool::Allocate(size + SizeRoom));
    *reinterpret_cast<std::size_t*>(block) = size;
    return block + SizeRoom;
}

void FreeForBullet(void* memory) {
    if (!memory) return;
    std::byte* block = static_cast<std::byte*>(memory) - SizeRoom;
    BlockPool::Free(block, *reinterpret_cast<const std::size_t*>(block) + SizeRoom);
}

/// Installed while the program loads, before any Bullet object exists: a block that Bullet took from one allocator and
/// gave back to the other would be lost or freed twice.
[[maybe_unused]] const bool bulletUsesThePool = (btAlignedAllocSetCustom(&AllocateForBullet, &FreeForBullet), true);

}  // namespace

World::World(Filter filter) : filter(std::move(filter)) {
    solver.MakeRoom();
    solverInfo.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    solverInfo.m_linearSlop = RestingDepth;
    // Overlaps are always undone by moving the bodies, never by throwing them apart.
    solverInfo.m_splitImpulsePenetrationThreshold = 0;
    solverInfo.m_restitutionVelocityThreshold = SlowestBounce;
    gathered.reserve(SpareRoom);
    movedScenery.reserve(SpareRoom);
    solverManifolds.reserve(SpareRoom);
    meetings.reserve(SpareRoom);
}

void World::Insert(Shape& shape, Solid* solid) {
    shape.solid = solid;
    if (solid) solid->shapes.push_back(&shape);
    for (Pair* pair : shape.pairs) pair->manifold.clearManifold();
    shape.Place();
    broadPhase.Insert(shape);
    Moved(shape);
}

void World::Remove(Shape& shape) {
    if (!shape.IsInWorld()) return;
    WakeTouching(shape);
    Detach(shape);
    if (std::exchange(shape.hasMoved, false)) std::erase(movedScenery, &shape);
    broadPhase.Remove(shape);
}

void World::Detach(Shape& shape) {
    Solid* solid = std::exchange(shape.solid, nullptr);
    if (!solid) return;
    std::erase(solid->shapes, &shape);
    solid->UpdateMass();
    Wake(*solid);
}

void World::Remove(Solid& solid) {
    while (!solid.shapes.empty()) Remove(*solid.shapes.back());
    for (std::size_t index = links.size(); index-- > 0;) {
        if (links[index]->first == &solid || links[index]->second == &solid) Remove(*links[index]);
    }
    if (std::exchange(solid.isAwake, false)) std::erase(awake, &solid);
    solid.Halt();
}

void World::Add(Link& link) {
    links.push_back(&link);
    if (link.second) {
        link.first->joined.push_back(link.second);
        link.second->joined.push_back(link.first);
        Wake(*link.second);
    }
    Wake(*link.first);
}

void World::Remove(Link& link) {
    if (std::erase(links, &link) == 0) return;
    Wake(*link.first);
    if (link.second) {
        link.first->joined.erase(std::ranges::find(link.first->joined, link.second));
        link.second->joined.erase(std::ranges::find(link.second->joined, link.first));
    }
    link.first = link.second = nullptr;
}

void World::Moved(Shape& shape) {
    shape.Place();
    broadPhase.Cover(shape, Zero);
    if (shape.solid) {
        shape.solid->UpdateMass();
        Wake(*shape.solid);
    } else if (!std::exchange(shape.hasMoved, true)) {
        movedScenery.push_back(&shape);
    }
}

void World::Teleport(Solid& solid, const btTransform& pose) {
    solid.SetPose(pose);
    for (Shape* shape : solid.shapes) broadPhase.Cover(*shape, Zero);
    Wake(solid);
}

void World::Wake(Solid& solid) {
    solid.stillTime = 0;
    Rouse(solid);
}

void World::Rouse(Solid& solid) {
    if (std::exchange(solid.isAwake, true)) return;
    awake.push_back(&solid);
    for (Solid* other : solid.joined) {
        if (WakesAcross(solid, *other)) Rouse(*other);
    }
}

void World::WakeTouching(const Shape& shape) {
    for (const Pair* pair : shape.pairs) {
        const Shape& other = pair->Other(shape);
        if (pair->isTouching && !HasTrigger(*pair) && IsDynamic(other)) Wake(*other.solid);
    }
}

void World::Step(float step) {
    meetings.clear();
    for (Solid* solid : awake) solid->Accelerate(Gravity, step);
    CoverAwake(step);
    GatherPairs();

    const int slices = CountSlices(step);
    const float time = step / static_cast<float>(slices);
    for (int slice = 0; slice < slices; ++slice) {
        if (slice > 0) GatherPairs();
        UpdateContacts();
        Solve(time);
        for (Solid* solid : awake) {
            if (solid->IsDynamic()) solid->Advance(time);
        }
        for (Pair* pair : gathered) {
            if (HasTrigger(*pair)) UpdateTrigger(*pair, time, slice == 0 ? step : 0);
        }
        CoverAwake(step);
    }

    for (Shape* shape : movedScenery) shape->hasMoved = false;
    movedScenery.clear();
    stepped = awake;
    PutStillBodiesToSleep(step);
}

void World::CoverAwake(float step) {
    for (const Solid* solid : awake) {
        const btVector3 move = solid->rigid.getLinearVelocity() * (solid->IsDynamic() ? step : -step);
        for (Shape* shape : solid->shapes) broadPhase.Cover(*shape, move);
    }
}

void World::GatherPairs() {
    ++round;
    gathered.clear();
    for (const Shape* shape : movedScenery) Gather(*shape);
    for (const Solid* solid : awake) {
        for (const Shape* shape : solid->shapes) Gather(*shape);
    }
}

void World::Gather(const Shape& shape) {
    for (Pair* pair : shape.pairs) {
        if (std::exchange(pair->round, round) == round) continue;
        if (MayMeet(*pair)) {
            if (!pair->first->geometry.Convex()) std::swap(pair->first, pair->second);
            gathered.push_back(pair);
        } else if (std::exchange(pair->isTouching, false)) {
            pair->manifold.clearManifold();
        }
    }
}

bool World::MayMeet(const Pair& pair) const {
    const Shape& first = *pair.first;
    const Shape& second = *pair.second;
    if (first.solid == second.solid || (first.isTrigger && second.isTrigger)) return false;
    if (!HasTrigger(pair)) {
        if (!IsDynamic(first) && !IsDynamic(second)) return false;
        if (first.solid && std::ranges::count(first.solid->joined, second.solid) > 0) return false;
    }
    return filter(first, second);
}

int World::CountSlices(float step) const {
    int slices = 1;
    for (Pair* pair : gathered) {
        if (HasTrigger(*pair)) continue;
        const btVector3 move = (VelocityAhead(*pair->first) - VelocityAhead(*pair->second)) * step;
        // Resting and slow pieces are the most, and their triangles need not be looked up.
        if (move.length2() <= UnslicedMove * UnslicedMove) continue;
        ForEachPiecePair(*pair, move, [&](const Piece& first, const Piece& second) {
            slices = std::max(slices, SlicesToMeet(first, move, second));
        });
    }
    return slices;
}

void World::UpdateContacts() {
    solverManifolds.clear();
    std::size_t gatheredBodies = awake.size();
    // A body that a contact wakes brings its own pairs, so the list grows while it is read.
    for (std::size_t index = 0; index < gathered.size(); ++index) {
        if (!HasTrigger(*gathered[index])) UpdateContact(*gathered[index]);
        for (; gatheredBodies < awake.size(); ++gatheredBodies) {
            for (const Shape* shape : awake[gatheredBodies]->shapes) Gather(*shape);
        }
    }
}

void World::UpdateContact(Pair& pair) {
    btPersistentManifold& manifold = pair.manifold;
    btRigidBody& first = RigidOf(pair.first->solid);
    btRigidBody& second = RigidOf(pair.second->solid);
    manifold.setBodies(&first, &second);
    if (pair.isTouching) manifold.refreshContactPoints(first.getWorldTransform(), second.getWorldTransform());

    // Points that are kept from earlier steps hold only as long as some new one confirms the contact.
    ManifoldWriter writer(pair);
    ForEachPiecePair(pair, Zero, [&](const Piece& one, const Piece& other) { FindContacts(one, other, writer); });
    if (!writer.HasWritten()) manifold.clearManifold();

    const bool wasTouching = std::exchange(pair.isTouching, writer.HasWritten());
    if (!pair.isTouching && !wasTouching) return;
    for (const Shape* shape : {pair.first, pair.second}) {
        if (!IsDynamic(*shape)) continue;
        if (pair.isTouching != wasTouching) shape->solid->stillTime = 0;
        Rouse(*shape->solid);
    }
    if (!pair.isTouching) return;
    solverManifolds.push_back(&manifold);
    if (!wasTouching) meetings.push_back(DescribeContact(pair));
}

void World::Solve(float time) {
    solverConstraints.clear();
    for (Link* link : links) {
        const bool canMove = link->first->IsDynamic() || (link->second && link->second->IsDynamic());
        if (!link->first->isAwake || !canMove) continue;
        link->Align();
        solverConstraints.push_back(link->constraint.get());
    }
    if (solverManifolds.empty() && solverConstraints.empty()) return;

    // The solver tells kinematic bodies apart by their index in a world.
    int index = 0;
    const auto number = [&index](const btCollisionObject* object) {
        const_cast<btCollisionObject*>(object)->setWorldArrayIndex(index++);
    };
    for (const btPersistentManifold* manifold : solverManifolds) {
        number(manifold->getBody0());
        number(manifold->getBody1());
    }
    solverBodies.clear();
    for (Solid* solid : awake) {
        number(&solid->rigid);
        if (solid->IsDynamic()) solverBodies.push_back(&solid->rigid);
    }

    solverInfo.m_timeStep = time;
    solver.solveGroup(solverBodies.data(), static_cast<int>(solverBodies.size()), solverManifolds.data(),
                      static_cast<int>(solverManifolds.size()), solverConstraints.data(),
                      static_cast<int>(solverConstraints.size()), solverInfo, nullptr, nullptr);
}

void World::UpdateTrigger(Pair& pair, float dynamicTime, float kinematicTime) {
    // The way just travelled is traced back, so that nothing is too fast for a thin trigger.
    const auto travel = [&](const Shape& shape) {
        return VelocityOf(shape) * (IsDynamic(shape) ? dynamicTime : kinematicTime);
    };
    const btVector3 back = pair.isTouching ? Zero : travel(*pair.second) - travel(*pair.first);
    const float length = back.length();
    const btVector3 direction = length > 0 ? back / length : Zero;

    const Placing placing = PlacingOfPair(pair, back);
    bool isInside = placing == Placing::Inside;
    if (placing == Placing::Unknown) {
        ForEachPiecePair(pair, back, [&](const Piece& first, const Piece& second) {
            if (isInside) return;
            // Leaving takes a little more distance than entering, so that a body on the border does not flicker.
            isInside = pair.isTouching ? AreWithin(first, second, ContactDistance)
                                       : Sweep(first, direction, length, second).has_value();
        });
    }
    if (std::exchange(pair.isTouching, isInside) == isInside) return;
    Shape& trigger = pair.first->isTrigger ? *pair.first : *pair.second;
    meetings.push_back(
        {isInside ? MeetingKind::TriggerEnter : MeetingKind::TriggerExit, &trigger, &pair.Other(trigger)});
}

void World::PutStillBodiesToSleep(float step) {
    restless.clear();
    const auto keepAwake = [this](Solid& solid) {
        if (solid.isAwake && !std::exchange(solid.isRestless, true)) restless.push_back(&solid);
    };
    for (Solid* solid : awake) {
        if (!solid->Settle(step)) keepAwake(*solid);
    }
    if (restless.size() < awake.size()) {
        // A pile sleeps as a whole or not at all.
        for (std::size_t index = 0; index < restless.size(); ++index) {
            for (Solid* other : restless[index]->joined) {
                if (WakesAcross(*restless[index], *other)) keepAwake(*other);
            }
            for (const Shape* shape : restless[index]->shapes) {
                for (const Pair* pair : shape->pairs) {
                    const Shape& other = pair->Other(*shape);
                    if (pair->isTouching && !HasTrigger(*pair) && IsDynamic(other)) keepAwake(*other.solid);
                }
            }
        }
    }
    std::erase_if(awake, [](Solid* solid) {
        solid->isAwake = std::exchange(solid->isRestless, false);
        if (!solid->isAwake) solid->Halt();
        return !solid->isAwake;
    });
}

}  // namespace engine::simulation
