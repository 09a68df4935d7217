/*
 * Keeps the simulated shape of each collider in step with its component. Setters and scene events
 * only mark a collider as stale and queue it with the physics system; the work is done in Refresh,
 * when the world is next synced. Refresh either rebuilds the geometry through the virtual Build or
 * merely moves the shape, which is cheaper. Queries such as ClosestPoint sync the world first, so
 * they see the latest writes.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/content/content_node.h"
#include "engine/physics/body.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/simulation/world.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

using simulation::FromBullet;
using simulation::Geometry;
using simulation::ToBullet;

void ReadMaterial(PhysicsMaterial& material, const ContentNode& node) {
    // Content that is not plain text holds the fields themselves; text is the name of a shared
    // material.
    if (!node.IsText()) return node.ReadFields(ValueOf(material));
    const ContentNode* named = ContentNode::Load(PhysicsSystem::SettingsFile).At("materials").Find(node.Text());
    // Fail must not return, as the pointer is used right after it.
    if (!named) node.Fail("There is no physics material \"" + node.Text() + "\"");
    // Resets friction and bounce to their defaults, so fields that the named material leaves out
    // do not keep earlier values.
    material = {.name = node.Text()};
    named->ReadFields(ValueOf(material));
}

float Largest(const Vec3& vector) {
    return std::max({std::abs(vector.x), std::abs(vector.y), std::abs(vector.z)});
}

/// Built from local poses alone, so that it stays exactly the same however the body moves.
btTransform PoseWithin(const Object& body, const Object& object, Vec3 position) {
    Quat rotation;
    // Climbs from the object to the body, which must be the object itself or one of its ancestors.
    // The body's own position and rotation are left out, but its scale is applied at the end. With
    // a center at x = 0.5, an object at x = 1 with scale 2 and a body of scale 3, x becomes 1 + 2
    // * 0.5 = 2 and then 6.
    for (const Object* link = &object; link != &body; link = link->Parent().Get()) {
        position = link->LocalPosition() + link->LocalRotation() * (link->LocalScale() * position);
        rotation = link->LocalRotation() * rotation;
    }
    return ToBullet(position * body.WorldScale(), rotation);
}

}  // namespace

void PhysicsMaterial::Describe(Type<PhysicsMaterial>& type) {
    type.Field("name", &PhysicsMaterial::name);
    type.Field("friction", &PhysicsMaterial::friction);
    type.Field("bounce", &PhysicsMaterial::bounce);
    type.ReadsContentWith(ReadMaterial);
}

void Collider::Describe(Type<Collider>& type) {
    type.Field("isTrigger", &Collider::isTrigger);
    type.Field("material", &Collider::material);
    type.Field("center", &Collider::center).Attribute(SpaceRange);
}

Collider::Collider() : shape(std::make_unique<simulation::Shape>()) {
    // Leads from a shape in the world back to its component, for filters, casts and reports.
    shape->collider = this;
}

Collider::~Collider() = default;

Ref<Body> Collider::AttachedBody() const {
    // The search begins at the collider's own object. Disabled bodies are passed over, so their
    // colliders go to the next enabled body above, or become scenery.
    for (const Object* object = &Owner(); object; object = object->Parent().Get()) {
        if (Ref<Body> body = object->Get<Body>(); body && body->IsEnabled()) return body;
    }
    return nullptr;
}

Object& Collider::BodyObject() const {
    const Ref<Body> body = AttachedBody();
    return body ? body->Owner() : Owner();
}

void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    Reshape();
}

void Collider::SetMaterial(PhysicsMaterial newMaterial) {
    material = std::move(newMaterial);
    // Friction and bounce are copied to the shape only in a rebuild.
    Reshape();
}

void Collider::SetCenter(const Vec3& newCenter) {
    center = newCenter;
    // The center affects only the pose, so the geometry can stay.
    MarkStale();
}

Vec3 Collider::ClosestPoint(const Vec3& point) const {
    PhysicsSystem::Current().SyncedWorld();
    if (!shape->IsInWorld()) return point;
    // A sphere of radius zero stands for the point, so that the general distance test between two
    // pieces can be used.
    const btSphereShape tip(0);
    const simulation::Piece probe{&tip, ToBullet(point, Quat())};
    simulation::Gap nearest{ToBullet(point), {}, Infinity};
    shape->geometry.ForEachPiece(shape->pose, shape->bounds, [&](const simulation::Piece& piece) {
        if (const simulation::Gap gap = Measure(probe, piece); gap.distance < nearest.distance) nearest = gap;
    });
    // A distance of zero or less means that the point is inside or on the surface.
    return nearest.distance > 0 ? FromBullet(nearest.point) : point;
}

Bounds Collider::WorldBounds() const {
    PhysicsSystem::Current().SyncedWorld();
    if (!shape->IsInWorld()) return {};
    return {FromBullet(shape->bounds.Mins()), FromBullet(shape->bounds.Maxs())};
}

void Collider::Ignore(Collider& other) {
    if (Ignores(other)) return;
    // Drops entries of destroyed colliders, so the list does not grow without end as partners come
    // and go.
    std::erase_if(ignored, [](const Ref<Collider>& collider) { return !collider; });
    ignored.emplace_back(&other);
    Reshape();
}

bool Collider::Ignores(const Collider& other) const {
    // A pair is stored on one side only, by whichever collider was asked, so both lists are
    // searched.
    const auto lists = [](const Collider& owner, const Collider& entry) {
        return std::ranges::any_of(owner.ignored, [&](const Ref<Collider>& listed) { return listed.Get() == &entry; });
    };
    return lists(*this, other) || lists(other, *this);
}

void Collider::Reshape() {
    needsBuild = true;
    MarkStale();
}

std::shared_ptr<const Mesh> Collider::ShownMesh() const {
    const Ref<MeshSource> source = Get<MeshSource>();
    return source ? source->CollisionMesh() : nullptr;
}

void Collider::OnEnable() {
    // Must be set before Reshape, because MarkStale does nothing for a collider that is not
    // simulated.
    isSimulated = true;
    WatchTransform(Writes::ButSimulated);
    Reshape();
}

void Collider::OnDisable() {
    isSimulated = false;
    // The collider may still be queued as stale; Refresh then finds it switched off and only
    // clears the mark.
    PhysicsSystem::Current().world->Remove(*shape);
}

void Collider::OnTransformChanged(Object& moved) {
    // A body that the simulation moves has taken its shapes along.
    if (isSimulated && &moved != PhysicsSystem::Current().shownObject) MarkStale();
}

void Collider::MarkStale() {
    // The flag is raised with the first mark and keeps later ones from queueing the collider again
    // before its refresh.
    if (isSimulated && !std::exchange(isStale, true)) PhysicsSystem::Current().staleColliders.emplace_back(this);
}

void Collider::Refresh() {
    // Cleared before the work, so that a change made while the shape is being built queues the
    // collider once more.
    isStale = false;
    if (!isSimulated) return;
    simulation::World& world = *PhysicsSystem::Current().world;
    const Vec3 scale = Owner().WorldScale();
    // A NaN or infinite pose or scale must not reach the simulation. The shape is left out until a
    // later refresh finds finite values, and is then built afresh.
    if (!IsFinite(scale + Owner().PointToWorld(center))) return world.Remove(*shape);

    // The exchange stands first because the other conditions could otherwise skip it and leave the
    // flag set.
    const bool isBuilt = std::exchange(needsBuild, false) || scale != builtScale || !shape->IsInWorld();
    simulation::Solid* solid = shape->solid;
    if (isBuilt) {
        const Ref<Body> body = AttachedBody();
        // An enabled body that is not simulated yet counts as none, so the shape is placed as
        // scenery for now.
        solid = body && body->isSimulated ? body->solid.get() : nullptr;
        // Compares with the values of the last build, so it has to come before they are
        // overwritten below.
        if (shape->isTrigger != isTrigger || shape->layer != Owner().Layer()) world.Remove(*shape);
        world.Detach(*shape);
        builtScale = scale;
        Build(shape->geometry, scale, isTrigger || solid);
        // Without geometry, as for a mesh collider with no mesh, the shape stays out of the world
        // and the next refresh builds again.
        if (shape->geometry.IsEmpty()) return world.Remove(*shape);
        shape->isTrigger = isTrigger;
        shape->layer = Owner().Layer();
        shape->friction = std::max(material.friction, 0.0f);
        shape->bounce = Clamp01(material.bounce);
    }

    // A body's shape is placed relative to the body, scenery directly in the world.
    const btTransform pose = solid ? PoseWithin(solid->body->Owner(), Owner(), center)
                                   : ToBullet(Owner().PointToWorld(center), Owner().Rotation());
    // An exact comparison is enough: moving only the body leaves the local poses as they were, and
    // the same inputs give the same result.
    if (!isBuilt && pose == shape->localPose) return;
    shape->localPose = pose;
    if (isBuilt) return world.Insert(*shape, solid);
    world.Moved(*shape);
}

void BoxCollider::Describe(Type<BoxCollider>& type) {
    type.Base<Collider>();
    type.Field("size", &BoxCollider::size).Attribute(SpaceRange);
}

void BoxCollider::SetSize(const Vec3& newSize) {
    size = newSize;
    Reshape();
}

void BoxCollider::FitToMesh() {
    if (const auto mesh = ShownMesh()) {
        // Both setters mark the collider, but it is refreshed only once.
        SetCenter(mesh->LocalBounds().Center());
        SetSize(mesh->LocalBounds().Size());
    }
}

void BoxCollider::Build(Geometry& geometry, const Vec3& scale, bool) const {
    geometry.SetBox(size * scale);
}

void SphereCollider::Describe(Type<SphereCollider>& type) {
    type.Base<Collider>();
    type.Field("radius", &SphereCollider::radius).Attribute(SpaceRange);
}

void SphereCollider::SetRadius(float newRadius) {
    radius = newRadius;
    Reshape();
}

void SphereCollider::FitToMesh() {
    if (const auto mesh = ShownMesh()) {
        SetCenter(mesh->LocalBounds().Center());
        SetRadius(Largest(mesh->LocalBounds().Extents()));
    }
}

void SphereCollider::Build(Geometry& geometry, const Vec3& scale, bool) const {
    // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 3, 2)
    // becomes 1.5.
    geometry.SetSphere(radius * Largest(scale));
}

void CapsuleCollider::Describe(Type<CapsuleCollider>& type) {
    type.Base<Collider>();
    type.Field("radius", &CapsuleCollider::radius).Attribute(SpaceRange);
    type.Field("height", &CapsuleCollider::height).Attribute(SpaceRange);
}

void CapsuleCollider::SetSize(float newRadius, float newHeight) {
    radius = newRadius;
    height = newHeight;
    Reshape();
}

void CapsuleCollider::Build(Geometry& geometry, const Vec3& scale, bool) const {
    // The y axis stretches only the height, and the wider of x and z sets the radius. At scale (2,
    // 3, 1), radius 0.5 and height 2 become 1 and 6.
    geometry.SetCapsule(radius * Largest({scale.x, 0, scale.z}), height * std::abs(scale.y));
}

void MeshCollider::Describe(Type<MeshCollider>& type) {
    type.Base<Collider>();
    type.Field("mesh", &MeshCollider::mesh);
    type.Field("convex", &MeshCollider::convex);
}

void MeshCollider::SetMesh(std::shared_ptr<Mesh> newMesh) {
    mesh = std::move(newMesh);
    Reshape();
}

void MeshCollider::SetConvex(bool newConvex) {
    convex = newConvex;
    Reshape();
}

void MeshCollider::Build(Geometry& geometry, const Vec3& scale, bool mustBeConvex) const {
    // The collider's own mesh goes before the one that the object shows.
    const std::shared_ptr<const Mesh> source = mesh ? mesh : ShownMesh();
    if (!source) return geometry.Clear();
    if (convex || mustBeConvex) return geometry.SetHull(*source, scale);
    geometry.SetTriangles(*source, scale);
}

}  // namespace engine
