#pragma once

#include <functional>
#include <span>
#include <vector>

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include "engine/physics/simulation/broad_phase.h"
#include "engine/physics/simulation/link.h"
#include "engine/physics/simulation/proximity.h"

namespace engine::simulation {

enum class MeetingKind { Contact, TriggerEnter, TriggerExit };

/// Something that happened between two shapes during a step.
struct Meeting {
    MeetingKind kind;
    /// The trigger, if there is one.
    Shape* first;
    Shape* second;
    btVector3 point{0, 0, 0};
    /// Points into the first.
    btVector3 normal{0, 0, 0};
    /// Of the second, as the first sees it.
    btVector3 velocity{0, 0, 0};
};

/// Bullet's solver, which can set room aside for the contacts of a crash, so that the first crashes of a run need not
/// allocate. Its lists keep their room from one step to the next.
class RoomySolver : public btSequentialImpulseConstraintSolver {
public:
    /// Once Bullet's memory comes from the right place.
    void MakeRoom();
};

/// Steps bodies with Bullet's tree, detectors and solver. Bullet's own world is not used, since it filters and reports
/// by body where we need it by collider, and visits all resting scenery in each step.
class World {
public:
    using Filter = std::function<bool(const Shape&, const Shape&)>;

    /// The filter tells whether two shapes may meet at all.
    explicit World(Filter filter);

    /// Takes a shape from its solid, ahead of a change of its form. It keeps its contacts.
    void Detach(Shape& shape);
    /// Adds a new or a detached shape.
    void Insert(Shape& shape, Solid* solid);
    void Remove(Shape& shape);
    void Remove(Solid& solid);
    void Add(Link& link);
    void Remove(Link& link);

    /// Takes note that the local pose of a shape has changed.
    void Moved(Shape& shape);
    void Teleport(Solid& solid, const btTransform& pose);
    void Wake(Solid& solid);

    void Step(float step);
    /// What the last step reported, in the order in which it happened.
    std::span<const Meeting> Meetings() const { return meetings; }
    /// The bodies that the last step moved.
    std::span<Solid* const> Stepped() const { return stepped; }

    BroadPhase& Tree() { return broadPhase; }

private:
    void Rouse(Solid& solid);
    void WakeTouching(const Shape& shape);
    void CoverAwake(float step);
    void GatherPairs();
    void Gather(const Shape& shape);
    bool MayMeet(const Pair& pair) const;
    int CountSlices(float step) const;
    void UpdateContacts();
    void UpdateContact(Pair& pair);
    void Solve(float time);
    void UpdateTrigger(Pair& pair, float dynamicTime, float kinematicTime);
    void PutStillBodiesToSleep(float step);

    Filter filter;
    BroadPhase broadPhase;
    RoomySolver solver;
    btContactSolverInfo solverInfo;

    std::vector<Solid*> awake;
    std::vector<Shape*> movedScenery;
    std::vector<Link*> links;

    // The rest is working space, kept from step to step for its capacity.
    unsigned round = 0;
    std::vector<Pair*> gathered;
    std::vector<btCollisionObject*> solverBodies;
    std::vector<btPersistentManifold*> solverManifolds;
    std::vector<btTypedConstraint*> solverConstraints;
    std::vector<Solid*> restless;
    std::vector<Solid*> stepped;
    std::vector<Meeting> meetings;
};

}  // namespace engine::simulation
