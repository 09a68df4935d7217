/*
 * Runs the physics world in step with the scene. BeginStep puts the true poses back on the
 * objects, Simulate takes in pending writes, advances the world and reports what met, and EndSteps
 * shows poses between the last two steps. Bodies and colliders queue themselves when they change,
 * and SyncedWorld works these queues off before the world is used.
 */
#include "engine/physics/physics_system.h"

#include "engine/content/content_node.h"
#include "engine/physics/body.h"
#include "engine/physics/joint.h"
#include "engine/physics/simulation/world.h"
#include "engine/runtime/application.h"
#include "engine/runtime/log.h"
#include "engine/runtime/time.h"

namespace engine {
namespace {

/// Room set aside at the start, so that neither the first crash of a run nor cars put back on the road at once need
/// allocate.
constexpr std::size_t SpareRoom = 64;

}  // namespace

PhysicsSystem::PhysicsSystem()
    : world(
          std::make_unique<simulation::World>([this](const simulation::Shape& first, const simulation::Shape& second) {
              // The world asks this about pairs of shapes, so layer rules and ignored pairs are
              // kept in one place.
              return MayMeet(*first.collider, *second.collider);
          })) {
    for (auto* bodies : {&staleBodies, &movingBodies, &displacedBodies}) bodies->reserve(SpareRoom);
    staleColliders.reserve(SpareRoom);
    reports.reserve(SpareRoom);
    listeners.reserve(SpareRoom);
    LoadLayerMatrix();
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Current() {
    return *Application::Get<PhysicsSystem>();
}

void PhysicsSystem::LoadLayerMatrix() {
    layerMatrix.fill(LayerMask::Everything());
    const auto rowOf = [this](const ContentNode& rule) -> LayerMask& {
        const int layer = Layers::Find(rule.Key());
        // FailAtKey must not return, since the layer would be a negative index below.
        if (layer < 0) rule.FailAtKey("There is no layer \"" + rule.Key() + "\"");
        return layerMatrix[layer];
    };
    const ContentNode& settings = ContentNode::Load(SettingsFile);
    // The order matters: meetsOnly replaces a whole row, and neverMeets then takes layers out of
    // it. A row limited to two layers, one of which it never meets, ends with the other alone.
    for (const ContentNode& rule : settings.At("meetsOnly").Members()) rowOf(rule) = rule.As<LayerMask>();
    for (const ContentNode& rule : settings.At("neverMeets").Members())
        rowOf(rule) = rowOf(rule) & ~rule.As<LayerMask>();
}

bool PhysicsSystem::MayMeet(const Collider& first, const Collider& second) const {
    const int firstLayer = first.Owner().Layer();
    const int secondLayer = second.Owner().Layer();
    // Both rows must agree, so a rule written for one of two layers is enough to keep them apart.
    return layerMatrix[firstLayer].Contains(secondLayer) && layerMatrix[secondLayer].Contains(firstLayer) &&
           !first.Ignores(second);
}

simulation::World& PhysicsSystem::SyncedWorld() {
    for (const Ref<Body>& body : staleBodies) {
        if (body) body->ReadPose();
    }
    staleBodies.clear();
    // Building a shape asks other components for their mesh, and these may come back here.
    while (!staleColliders.empty()) {
        // Taken off the queue before the refresh, as a nested call may work on the same queue or
        // add to it.
        const Ref<Collider> collider = staleColliders.back();
        staleColliders.pop_back();
        if (collider) Contain(collider->Name(), [&] { collider->Refresh(); });
    }
    world->Tree().Balance();
    return *world;
}

void PhysicsSystem::BeginStep() {
    // A step that directly follows another finds the true poses already shown, so this is needed
    // only after EndSteps has shown blended ones.
    if (!showsTruePoses) ShowMovingBodies(1);
}

void PhysicsSystem::Simulate() {
    SyncedWorld();
    // The flag is lowered before the loop, so a request made while joints connect is kept for the
    // next step. A joint whose bodies are not ready waits until the flag is raised again.
    if (std::exchange(hasLooseJoints, false)) {
        for (Joint* joint : joints) joint->Connect();
    }
    world->Step(Time::Step);

    for (const Ref<Body>& body : movingBodies) {
        // A body that moved last time but is not stepped now ends up with two equal poses, so
        // there is nothing left to blend.
        if (body) body->previous = body->latest;
    }
    movingBodies.clear();
    for (const simulation::Solid* solid : world->Stepped()) {
        if (!solid->IsDynamic()) continue;
        solid->body->FinishStep();
        movingBodies.emplace_back(solid->body);
    }

    // Listeners may destroy anything, so the reports hold references before the first is delivered.
    reports.clear();
    for (const simulation::Meeting& meeting : world->Meetings()) Queue(meeting);
    // Listeners should find the objects where this step has put them.
    ShowMovingBodies(1);
    for (const Report& report : reports) Deliver(report);
}

void PhysicsSystem::EndSteps() {
    // At a fraction of 0.25 a moving body is drawn a quarter of the way from its previous pose to
    // its latest.
    ShowMovingBodies(Time::StepFraction());
}

void PhysicsSystem::ShowMovingBodies(float fraction) {
    // Takes in what others wrote to the transforms before Show writes over them.
    SyncedWorld();
    for (const Ref<Body>& body : movingBodies) {
        if (body) body->Show(fraction);
    }
    ShowDisplacedBodies(fraction);
    showsTruePoses = fraction == 1;
}

void PhysicsSystem::ShowDisplacedBodies(float fraction) {
    // Putting one back displaces those below it once more.
    for (std::size_t index = 0; index < displacedBodies.size(); ++index) {
        Body& body = *displacedBodies[index];
        // Lowered before Show, so that the body can be queued again if another one above it is put
        // back later.
        body.isDisplaced = false;
        body.Show(fraction);
    }
    displacedBodies.clear();
}

void PhysicsSystem::Queue(const simulation::Meeting& meeting) {
    using simulation::FromBullet;
    const Contact contact{meeting.first->collider, meeting.second->collider, FromBullet(meeting.point),
                          FromBullet(meeting.normal), FromBullet(meeting.velocity)};
    reports.push_back({meeting.kind, contact});
    // Trigger events are told only to the side that the world names first. A contact is also
    // queued for the other side with its vectors turned round: a normal of (0, 1, 0) becomes (0,
    // -1, 0).
    if (meeting.kind != simulation::MeetingKind::Contact) return;
    reports.push_back(
        {meeting.kind, {contact.other, contact.own, contact.point, -contact.normal, -contact.relativeVelocity}});
}

void PhysicsSystem::Deliver(const Report& report) {
    const Contact& contact = report.contact;
    if (!contact.own) return;
    listeners.clear();
    const auto gather = [this](const Object& object) {
        // Gathers references first, since a listener may add or remove components while it is
        // being called.
        for (const auto& component : object.ComponentList()) listeners.emplace_back(component.get());
    };
    gather(contact.own->Owner());
    // If the collider sits on the body's own object, its components must not hear the same event
    // twice.
    if (const Object& bodyObject = contact.own->BodyObject(); &bodyObject != &contact.own->Owner()) gather(bodyObject);

    for (const Ref<Component>& listener : listeners) {
        // Checked before each listener, as an earlier one may have destroyed either collider.
        if (!contact.own || !contact.other) return;
        if (!listener || !listener->Owner().IsActiveInHierarchy()) continue;
        Contain(listener->Name(), [&] {
            if (report.kind == simulation::MeetingKind::Contact) {
                // The cast gives null for components that do not listen, which are passed over.
                if (auto* target = CastTo<ContactListener>(listener.Get())) target->OnContact(contact);
            } else if (auto* target = CastTo<TriggerListener>(listener.Get())) {
                // Ends only this listener's turn, as it returns from the lambda and not from
                // Deliver.
                if (report.kind == simulation::MeetingKind::TriggerEnter) return target->OnTriggerEnter(*contact.other);
                target->OnTriggerExit(*contact.other);
            }
        });
    }
}

}  // namespace engine
