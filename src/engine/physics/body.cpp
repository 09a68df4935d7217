/*
 * Ties an engine object to its Bullet rigid body and carries poses both ways. A write to the
 * object marks the body stale, and ReadPose takes the change into the world. FinishStep moves
 * latest into previous and reads the solid's new pose, and Show writes a blend of the two to the
 * object. That blend lags behind the solid, so shown remembers it for ReadPose to compare against.
 * The setters for mass, drag and the like go through ApplySettings; forces and impulses go through
 * Pushed.
 */
#include "engine/physics/body.h"

#include "engine/content/content_node.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/simulation/world.h"
#include "engine/runtime/time.h"

namespace engine {
namespace {

using simulation::FromBullet;
using simulation::Solid;
using simulation::ToBullet;

constexpr float SmallestMass = 0.001f;

// Bullet takes points relative to the centre of mass, in world directions.
btVector3 LeverTo(const Solid& solid, const Vec3& point) {
    return ToBullet(point) - solid.rigid.getCenterOfMassPosition();
}

}  // namespace

void Body::Describe(Type<Body>& type) {
    type.Field("mass", &Body::mass);
    type.Field("drag", &Body::drag);
    type.Field("angularDrag", &Body::angularDrag);
    type.Field("useGravity", &Body::useGravity);
    type.Field("kinematic", &Body::kinematic);
    type.Field("centerOfMass", &Body::centerOfMass).Attribute(SpaceRange);
}

Body::Body() : solid(std::make_unique<Solid>()) {
    solid->body = this;
}

Body::~Body() = default;

void Body::SetMass(float kilograms) {
    mass = kilograms;
    ApplySettings();
}

void Body::SetDrag(float rate) {
    drag = rate;
    ApplySettings();
}

void Body::SetAngularDrag(float rate) {
    angularDrag = rate;
    ApplySettings();
}

void Body::SetUseGravity(bool use) {
    useGravity = use;
    ApplySettings();
}

void Body::SetKinematic(bool newKinematic) {
    if (std::exchange(kinematic, newKinematic) == newKinematic) return;
    // The object may show a blended pose behind the solid's. Adopting it lets the new mode start
    // from what is shown.
    if (isSimulated) AdoptPose();
    ApplySettings();
}

Vec3 Body::CenterOfMass() const {
    return FromBullet(Current().center);
}

void Body::SetCenterOfMass(const Vec3& center) {
    centerOfMass = center;
    ApplySettings();
}

void Body::ResetCenterOfMass() {
    centerOfMass.reset();
    ApplySettings();
}

Vec3 Body::Velocity() const {
    return FromBullet(solid->rigid.getLinearVelocity());
}

void Body::SetVelocity(const Vec3& velocity) {
    if (kinematic || !IsFinite(velocity)) return;
    solid->rigid.setLinearVelocity(ToBullet(velocity));
    // Setting zero velocity must not wake a sleeping body.
    if (velocity != Vec3()) WakeUp();
}

Vec3 Body::AngularVelocity() const {
    return FromBullet(solid->rigid.getAngularVelocity());
}

void Body::SetAngularVelocity(const Vec3& velocity) {
    if (kinematic || !IsFinite(velocity)) return;
    solid->rigid.setAngularVelocity(ToBullet(velocity));
    if (velocity != Vec3()) WakeUp();
}

Vec3 Body::VelocityAt(const Vec3& point) const {
    const Solid& current = Current();
    return FromBullet(current.rigid.getVelocityInLocalPoint(LeverTo(current, point)));
}

void Body::AddForce(const Vec3& force) {
    // Forces add up on the solid, whereas AddImpulse changes the velocity at once.
    if (Solid* pushed = Pushed(force)) pushed->force += ToBullet(force);
}

void Body::AddForceAt(const Vec3& force, const Vec3& point) {
    if (Solid* pushed = Pushed(force, point)) {
        pushed->force += ToBullet(force);
        pushed->torque += LeverTo(*pushed, point).cross(ToBullet(force));
    }
}

void Body::AddImpulse(const Vec3& impulse) {
    if (Solid* pushed = Pushed(impulse)) pushed->rigid.applyCentralImpulse(ToBullet(impulse));
}

void Body::AddImpulseAt(const Vec3& impulse, const Vec3& point) {
    if (Solid* pushed = Pushed(impulse, point)) pushed->rigid.applyImpulse(ToBullet(impulse), LeverTo(*pushed, point));
}

void Body::AddExplosionForce(float force, const Vec3& origin, float radius) {
    const Vec3 away = -FromBullet(LeverTo(Current(), origin));
    // The force fades linearly: with radius 4 and distance 1 it is (1 - 4) / (0 - 4) = 0.75 of
    // full strength. Beyond the radius it is 0, and Pushed then leaves the body asleep.
    AddForce(Normalize(away) * force * InverseLerp(radius, 0, Length(away)));
}

void Body::MoveRotation(const Quat& rotation) {
    // A bad component of the quaternion spreads into the turned vector, so one check covers all
    // four.
    if (!IsFinite(rotation * Axis::Forward)) return;
    if (!isSimulated || kinematic || !Time::IsInPhysicsStep()) return Owner().SetRotation(rotation);
    PhysicsSystem& physics = PhysicsSystem::Current();
    simulation::World& world = physics.SyncedWorld();
    // Takes the position from latest, since the object's own may be a blend and would pull the
    // body back.
    const Pose turned{latest.position, Normalize(rotation)};
    world.Teleport(*solid, ToBullet(turned.position, turned.rotation));
    Show(turned);
    physics.ShowDisplacedBodies(1);
}

bool Body::IsSleeping() const {
    return !Current().isAwake;
}

void Body::WakeUp() {
    if (isSimulated) PhysicsSystem::Current().world->Wake(*solid);
}

void Body::OnAttach() {
    WatchTransform(Writes::ButSimulated);
    ApplySettings();
}

void Body::OnEnable() {
    // Must be set before ApplySettings, whose WakeUp does nothing for a body that is not
    // simulated.
    isSimulated = true;
    AdoptPose();
    ApplySettings();
    ReassignColliders();
    PhysicsSystem::Current().hasLooseJoints = true;
}

void Body::OnDisable() {
    isSimulated = false;
    PhysicsSystem::Current().world->Remove(*solid);
    if (Owner().IsActiveInHierarchy()) ReassignColliders();
}

void Body::OnTransformChanged(Object& moved) {
    if (!isSimulated) return;
    PhysicsSystem& physics = PhysicsSystem::Current();
    // While shownObject is set, the change comes from Show. The body's own is ignored; one from
    // another object has dragged this body along, so it is listed as displaced. Kinematic bodies
    // do follow such a move, and like any outside write it makes them stale. The flags keep a body
    // from being listed twice.
    if (&moved == physics.shownObject && !kinematic) {
        if (&moved != &Owner() && !std::exchange(isDisplaced, true)) physics.displacedBodies.emplace_back(this);
    } else if (!std::exchange(isStale, true)) {
        physics.staleBodies.emplace_back(this);
    }
}

Solid& Body::Current() const {
    if (isSimulated) {
        PhysicsSystem::Current().SyncedWorld();
    } else {
        // Nothing keeps the solid in place while the body is not simulated, so it is posed afresh
        // on each use.
        solid->SetPose(ToBullet(Owner().Position(), Owner().Rotation()));
    }
    return *solid;
}

Solid* Body::Pushed(const Vec3& amount, const Vec3& point) {
    // Filtering comes before waking, so a zero or non-finite push has no effect at all.
    if (kinematic || amount == Vec3() || !IsFinite(amount) || !IsFinite(point)) return nullptr;
    WakeUp();
    return &Current();
}

void Body::ApplySettings() {
    // Written so that a mass that is not a number also gives the smallest mass.
    solid->mass = mass > SmallestMass ? mass : SmallestMass;
    solid->drag = drag;
    solid->angularDrag = angularDrag;
    solid->usesGravity = useGravity;
    solid->ownCenter = centerOfMass ? std::optional(ToBullet(*centerOfMass)) : std::nullopt;
    // Equality here means that the solid's mode and the flag disagree.
    if (solid->IsDynamic() == kinematic) solid->SetKinematic(kinematic);
    solid->UpdateMass();
    WakeUp();
}

void Body::ReassignColliders() {
    for (const Ref<Collider>& collider : Owner().GetAllInChildren<Collider>()) collider->Reshape();
}

void Body::AdoptPose() {
    // Making all three poses equal stops Show from blending in from an old place.
    shown = previous = latest = {Owner().Position(), Owner().Rotation()};
    solid->lastPose = ToBullet(latest.position, latest.rotation);
    PhysicsSystem::Current().world->Teleport(*solid, solid->lastPose);
}

void Body::ReadPose() {
    // Cleared even if the pose is refused below, so that the next write can list the body again.
    isStale = false;
    const Pose written{Owner().Position(), Owner().Rotation()};
    if (!isSimulated || !IsFinite(written.position + written.rotation * Axis::Forward)) return;

    // What was not written is only the shown pose, which lags behind the true one.
    btTransform pose = solid->Pose();
    const btTransform target = ToBullet(written.position, written.rotation);
    // The comparison is exact. If the object shows x = 1.9 while latest is at 2 and only its
    // rotation was written, the body stays at 2.
    const bool isMoved = written.position != shown.position;
    const bool isTurned = written.rotation != shown.rotation;
    // Writing both ends makes the body jump there instead of sliding.
    if (isMoved) previous.position = latest.position = written.position;
    if (isTurned) {
        previous.rotation = latest.rotation = written.rotation;
        pose.setBasis(target.getBasis());
    }
    pose.setOrigin(ToBullet(latest.position));
    shown = written;
    if (isMoved || isTurned) PhysicsSystem::Current().world->Teleport(*solid, pose);
}

void Body::FinishStep() {
    const btTransform pose = solid->Pose();
    previous = std::exchange(latest, {FromBullet(pose.getOrigin()), FromBullet(pose.getRotation())});
}

void Body::Show(float fraction) {
    if (!isSimulated || kinematic) return;
    // Skips the blend, so the pose passed on is exactly latest.
    if (fraction == 1) return Show(latest);
    // Fraction 0 is previous and 1 is latest: from x = 0 to 1, a fraction of 0.25 shows 0.25.
    Show({Lerp(previous.position, latest.position, fraction), Lerp(previous.rotation, latest.rotation, fraction)});
}

void Body::Show(const Pose& pose) {
    PhysicsSystem& physics = PhysicsSystem::Current();
    // Set only around the write below, so that OnTransformChanged can tell it from an outside one.
    physics.shownObject = &Owner();
    Object& object = Owner();
    object.ShowSimulatedPose(pose.position, pose.rotation);
    physics.shownObject = nullptr;
    // The matrix waits until someone reads it: the pose is written more often than read.
    const auto [position, rotation] = object.PositionAndRotation();
    // Keeps what the object reports, not what was passed in: any rounding on the way would look
    // like an outside write to ReadPose.
    shown = {position, rotation};
}

}  // namespace engine
