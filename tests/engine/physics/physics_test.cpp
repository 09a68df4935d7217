/*
 * Runs small scenes through the physics engine and compares motion, contacts, triggers, casts and
 * joints with values worked out by hand. A test places bodies and colliders, lets a number of
 * steps or seconds pass, then reads positions or what a witness recorded. The witness is a
 * component that stores the callbacks it gets and can run code of the test inside a contact or
 * step. Steps are 0.02 seconds long, and frames are counted apart from them, as slow motion puts
 * several frames between two steps.
 */
#include <algorithm>
#include <array>
#include <random>
#include <tuple>

#include "engine/content/content_node.h"
#include "engine/physics/casts.h"
#include "engine/physics/contact.h"
#include "engine/physics/joint.h"
#include "engine/physics/simulation/packed_box.h"
#include "engine/runtime/time.h"
#include "engine/support/engine_test.h"
#include "engine/support/physics_props.h"
#include "engine/support/scene_checks.h"

namespace engine {
namespace {

// Metres per second, about 27.8. At that speed a body covers 0.56 metres in a step.
constexpr float HundredKmh = 100 / 3.6f;
const Vec3 CarSize{1.8f, 0.7f, 4};

// Stores what the engine reports to its object, and lets a test hook into contacts and steps
// through two optional functions.
class Witness : public Component, public ContactListener, public TriggerListener {
public:
    void OnAttach() override { WatchTransform(); }
    void OnTransformChanged(Object&) override { ++moves; }
    void OnContact(const Contact& contact) override {
        // The contact is recorded before the hook runs, because the hook may destroy this very
        // component. Nothing here is used after it.
        contacts.push_back(contact);
        if (onContact) onContact(contact);
    }
    void OnTriggerEnter(Collider& other) override { entered.emplace_back(&other); }
    void OnTriggerExit(Collider&) override { ++exits; }
    void OnPhysicsStep() override {
        if (onStep) onStep();
    }

    std::vector<Contact> contacts;
    std::vector<Ref<Collider>> entered;
    int exits = 0;
    int moves = 0;
    std::function<void(const Contact&)> onContact;
    std::function<void()> onStep;
};

class Physics : public EngineTest {
protected:
    Physics() { TypeModule("Tests").Add<Witness>("Witness"); }

    void RunSteps(int count) {
        // Counts real steps with a witness, since a frame in slow motion may contain none. The
        // frames go on until the count is used up.
        const Ref<Witness> counter = Object::Create("Counter")->Add<Witness>();
        counter->onStep = [&count] { --count; };
        while (count > 0) RunFrames(1);
        // The hook refers to the local count, so the counter has to be gone before this function
        // returns.
        counter->Owner().DestroyNow();
    }

    static Ref<Witness> Watch(const Ref<Component>& component) { return component->Owner().Add<Witness>(); }
    // The box is 1 high and its centre lies at -0.5, so the ground's surface is at y = 0.
    static Ref<BoxCollider> AddGround() { return AddBox({0, -0.5f, 0}, {400, 1, 400}); }
    static Vec3 Where(const Ref<Component>& component) { return component->Owner().Position(); }

    static Ref<Witness> AddTrigger(const Vec3& position, const Vec3& size) {
        const Ref<Collider> trigger = AddBox(position, size);
        trigger->SetTrigger(true);
        return Watch(trigger);
    }
};

TEST_F(Physics, AForceActsForOneStepAndAnImpulseAtOnce) {
    const auto body = AddFloatingBox({});
    body->SetMass(2);
    body->AddForce({100, 0, 0});
    // Forces that are not finite are dropped. If one got in, the velocity below would not be a
    // number.
    body->AddForce({NAN, 0, 0});
    body->AddForceAt({1, 0, 0}, {0, Infinity, 0});
    // A force waits for the next step and then acts once: 100 / 2 * 0.02 = 1, still 1 after three
    // steps.
    EXPECT_EQ(body->Velocity(), Vec3());
    RunSteps(3);
    EXPECT_TRUE(IsNear(body->Velocity(), {1, 0, 0}));

    body->AddImpulseAt({0, 0, 2}, Where(body) + Vec3(-0.5f, 0, 0));
    // An impulse changes the velocity at once, by 2 / 2 = 1. Its lever of 0.5 gives a turning
    // impulse of 1, and divided by the inertia of a unit cube of mass 2, which is 1/3, that makes
    // 3.
    EXPECT_NEAR(body->Velocity().z, 1, 1e-4);
    EXPECT_NEAR(body->AngularVelocity().y, 3, 0.15) << "a push on the left side turns it right";
    // The point moves with the body and its turning: 1 + 3 * 0.5 = 2.5.
    EXPECT_NEAR(body->VelocityAt(Where(body) + Vec3(-0.5f, 0, 0)).z, 2.5f, 0.2);
}

TEST_F(Physics, DragIsARatePerSecondAndExplosionsFadeWithDistance) {
    const auto dragged = AddFloatingBox({0, 20, 0}, Vec3(1), {10, 0, 0});
    dragged->SetDrag(5);
    const auto stopped = AddFloatingBox({0, 40, 0}, Vec3(1), {10, 0, 0});
    stopped->SetDrag(80);
    const auto falling = AddFallingBox({0, 60, 0});
    const auto blown = AddFloatingBox({0, 0, 2.5f});
    blown->AddExplosionForce(100, {}, 10);
    // The second blast is farther away than its radius of 10 and must add nothing.
    blown->AddExplosionForce(100, {20, 0, 0}, 10);
    RunSteps(2);
    // Each step takes off 5 * 0.02 = 0.1 of the speed, so 10 becomes 9 and then 8.1. With a drag
    // of 80 the share would be 1.6, and the body stops instead of turning back.
    EXPECT_NEAR(dragged->Velocity().x, 8.1f, 1e-4);
    EXPECT_EQ(stopped->Velocity().x, 0);
    EXPECT_NEAR(falling->Velocity().y, -9.81f * 0.04f, 1e-5);
    // The centre is 2.5 from the blast with a radius of 10, which leaves 0.75 of the force: 100 *
    // 0.75 * 0.02 = 1.5.
    EXPECT_TRUE(IsNear(blown->Velocity(), {0, 0, 1.5f}));
}

TEST_F(Physics, TheCenterOfMassIsSetOrFollowsTheSolidColliders) {
    const auto body = AddFloatingBox({5, 0, 0});
    const auto second = AddBox({0, 0, 2}, Vec3(1), &body->Owner());
    AddBox({0, 9, 0}, Vec3(3), &body->Owner())->SetTrigger(true);
    // The centre lies halfway between two equal boxes. The large trigger has no weight in it.
    EXPECT_TRUE(IsNear(body->CenterOfMass(), {0, 0, 1}));
    body->SetCenterOfMass({0, -1, 0});
    // A centre that was set stays when the colliders change. After the reset it follows the one
    // solid box that is left.
    second->SetEnabled(false);
    EXPECT_TRUE(IsNear(body->CenterOfMass(), {0, -1, 0}));
    body->ResetCenterOfMass();
    EXPECT_TRUE(IsNear(body->CenterOfMass(), {}));
    RunSteps(2);
    // Moving the centre of mass must not move the body itself.
    EXPECT_TRUE(IsNear(Where(body), {5, 0, 0}));
}

TEST_F(Physics, AContactNamesTheChildColliderOnceToBothSides) {
    const auto car = AddFloatingBox({}, CarSize, {0, 0, 10});
    const auto nose = AddBox({0, 0, 2.25f}, {1, 0.5f, 0.5f}, &car->Owner());
    const auto wall = AddBox({0, 0, 6}, {10, 10, 1});
    const auto onCar = Watch(car);
    const auto onNose = Watch(nose);
    const auto onWall = Watch(wall);
    // A disabled component still gets its contacts, as the count for the wall shows.
    onWall->SetEnabled(false);
    // After the hit the car is pushed on against the wall, so that a lasting touch could betray
    // itself as a second contact.
    onCar->onStep = [&] { car->AddForce({0, 0, onCar->contacts.empty() ? 0 : 5}); };
    RunFor(2);

    ASSERT_EQ(onCar->contacts.size(), 1U);
    ASSERT_EQ(onWall->contacts.size(), 1U);
    EXPECT_EQ(onNose->contacts.size(), 1U);
    const Contact& seen = onCar->contacts[0];
    // The contact names the collider that touched, the nose, and not the box of the body that
    // carries it.
    EXPECT_EQ(seen.own, nose);
    EXPECT_EQ(seen.other, wall);
    EXPECT_TRUE(IsNear(seen.point, {0, 0, 5.5f}, 0.1f));
    // The normal points from the other collider to the own one, and the relative velocity is the
    // other's minus the own. The wall therefore sees both with opposite signs.
    EXPECT_TRUE(IsNear(seen.normal, {0, 0, -1}));
    EXPECT_TRUE(IsNear(seen.relativeVelocity, {0, 0, -10}));
    EXPECT_EQ(&onWall->contacts[0].other->BodyObject(), &car->Owner());
    EXPECT_TRUE(IsNear(onWall->contacts[0].normal, {0, 0, 1}));
    EXPECT_TRUE(IsNear(onWall->contacts[0].relativeVelocity, {0, 0, 10}));
}

TEST_F(Physics, BodiesThatMeetAtSpeedNeverPassAndHitNoseToNose) {
    for (const Vec3& size : {CarSize, Vec3(0.4f)}) {
        // The two close in by 55.6 * 0.02 = 1.11 metres per step. The phases spread over that
        // distance, so the moment of the meeting falls at different points within a step.
        for (float phase = 0; phase < 1.2f; phase += 0.1f) {
            const auto first = AddFloatingBox({0, 0, 2000}, size, {0, 0, HundredKmh});
            const auto second = AddFloatingBox({0.1f, 0.05f, 2010 + phase}, size, {0, 0, -HundredKmh});
            const auto witness = Watch(first);
            RunSteps(10);
            ASSERT_FALSE(witness->contacts.empty()) << phase;
            EXPECT_TRUE(IsNear(witness->contacts[0].normal, {0, 0, -1})) << phase;
            // The contact reports the speed before the hit, not what the collision left of it.
            EXPECT_NEAR(witness->contacts[0].relativeVelocity.z, -2 * HundredKmh, 0.01) << phase;
            EXPECT_LT(Where(first).z, Where(second).z) << phase;
            // The next pair starts at the same place and would run into these.
            first->Owner().DestroyNow();
            second->Owner().DestroyNow();
        }
    }
}

TEST_F(Physics, EveryShapeLandsOnBoxesAndTrianglesAndSleeps) {
    AddRoad(10);
    AddBox({30, -0.5f, 20}, {40, 1, 400});
    // The mesh has points but no triangles, which is enough for a falling shape. Its lowest points
    // lie 0.2 below its origin, hence the resting height.
    const auto wedge = std::make_shared<Mesh>(
        std::vector<Vec3>{{-1, -0.2f, -1}, {1, -0.2f, -1}, {-1, -0.2f, 1}, {1, -0.2f, 1}, {0, 0.3f, 0}},
        std::vector<Face>{});
    std::vector<std::pair<Ref<Body>, float>> dropped;
    // Everything is dropped twice: at x = 0.3 onto the triangles of the road, at x = 30 onto the
    // box.
    for (const float x : {0.3f, 30.0f}) {
        const auto drop = [&](float z, float restingHeight) -> Object& {
            const Ref<Object> object = Object::Create("Dropped");
            object->SetPosition({x, 3, z});
            dropped.emplace_back(object->Add<Body>(), restingHeight);
            // At 40 metres per second a shape moves 0.8 in a step, eight times the thickness of
            // the thin box, so it could skip the surface if just its end positions were tested.
            dropped.back().first->SetVelocity({0, -40, 0});
            dropped.back().first->SetAngularDrag(3);
            return *object;
        };
        drop(4, 0.05f).Add<BoxCollider>()->SetSize({1, 0.1f, 1});
        drop(10, 0.5f).Add<SphereCollider>();
        drop(16, 0.2f).Add<MeshCollider>()->SetMesh(wedge);
        Object& lying = drop(22, 0.5f);
        // The capsule is laid on its side, so it rests at the height of its radius.
        lying.SetRotation(AngleAxis(90, Axis::Right));
        lying.Add<CapsuleCollider>();
    }
    RunFor(8);
    for (const auto& [body, height] : dropped) {
        EXPECT_NEAR(Where(body).y, height, 0.025) << Where(body).x << ", " << Where(body).z;
        EXPECT_TRUE(body->IsSleeping()) << Where(body).x << ", " << Where(body).z;
    }
}

TEST_F(Physics, ABoxSlidesOverTheSeamsOfAMesh) {
    AddRoad(100)->SetMaterial({.name = "Ice", .friction = 0});
    const auto box = AddFallingBox({-3, 0.35f, 5}, CarSize);
    const auto witness = Watch(box);
    const Vec3 velocity{0.5f, 0, HundredKmh};
    // The box settles on the road before it is set in motion, so that its landing does not disturb
    // the measured slide.
    RunSteps(5);
    box->SetVelocity(velocity);
    for (int frame = 0; frame < 600; ++frame) {
        RunFrames(1);
        // The inner edges of the triangles must not catch the box. With no friction its velocity
        // has to stay what it was.
        ASSERT_TRUE(IsNear(box->Velocity(), velocity, 0.1f)) << frame;
        ASSERT_NEAR(Where(box).y, 0.35f, 0.01) << frame;
    }
    // The whole slide is one contact with one collider, not a new one for each triangle.
    ASSERT_EQ(witness->contacts.size(), 1U);
    EXPECT_EQ(witness->contacts[0].other->Material().name, "Ice");
}

TEST_F(Physics, DebrisStaysInsideAWalledMesh) {
    // A gutter: a floor with a wall on each side, in one mesh and far from the origin.
    std::vector<Vec3> vertices;
    for (const float z : {1900.0f, 2300.0f}) {
        // Four corners at each end, the left wall's top first, give vertices 0 to 3 and 4 to 7.
        for (const Vec2& corner : {Vec2(-3, 30), Vec2(-3, 0), Vec2(3, 0), Vec2(3, 30)})
            vertices.emplace_back(corner, z);
    }
    std::vector<Face> faces;
    for (std::uint32_t side = 0; side < 3; ++side) {
        // The strip between corners side and side + 1 is split into two triangles. The floor, side
        // 1, gets {1, 5, 2} and {2, 5, 6}.
        faces.emplace_back().corners = {side, side + 4, side + 1};
        faces.emplace_back().corners = {side + 1, side + 4, side + 5};
    }
    const auto gutter = std::make_shared<Mesh>(vertices, faces);
    Object::Create("Gutter")->Add<MeshCollider>()->SetMesh(gutter);
    std::vector<Ref<Body>> pieces;
    // The pieces grow from 0.05 to 0.51 in thickness, with speeds and spins that vary with the
    // index but are the same in every run.
    for (float index = 0; index < 24; ++index) {
        const auto piece =
            pieces.emplace_back(AddFallingBox({0, 1, 2000 + 2 * index}, {0.9f, 0.05f + index / 50, 0.6f}));
        piece->SetVelocity({30 * std::sin(index), 8 * std::cos(index * 3), 15});
        piece->SetAngularVelocity({index / 2, 5, -index / 3});
    }
    RunFor(12);
    for (const auto& piece : pieces) {
        const Bounds bounds = piece->Get<Collider>()->WorldBounds();
        // Bounds may sink 2 centimetres into the floor or the walls, which stand at x = -3 and 3,
        // but no more.
        EXPECT_GT(bounds.min.y, -0.02f);
        EXPECT_LT(std::max(-bounds.min.x, bounds.max.x), 3.02f);
        EXPECT_TRUE(piece->IsSleeping());
    }
}

TEST_F(Physics, FrictionBrakesAndBounceThrowsBack) {
    AddGround();
    const auto sliding = AddFallingBox({0, 0.25f, 0}, {2, 0.5f, 2});
    sliding->SetVelocity({0, 0, 10});
    const auto bouncing = AddFloatingBox({10, 2, 0}, Vec3(1), {0, -10, 0});
    bouncing->Get<Collider>()->SetMaterial({.name = "Rubber", .bounce = 0.5f});
    RunFor(3);
    // The braking distance is v * v / (2 * friction * g), about 8.5 metres for a friction of 0.6.
    EXPECT_NEAR(Where(sliding).z, 100 / (2 * 0.6f * 9.81f), 0.3);
    // A bounce of 0.5 returns half of the 10. No gravity acts on this box, so the speed lasts
    // until it is read.
    EXPECT_NEAR(bouncing->Velocity().y, 5, 0.3);
}

TEST_F(Physics, APileSleepsUntilItIsHitOrLosesItsGround) {
    const auto ground = AddGround();
    const auto lower = AddFallingBox({0, 0.5f, 0});
    const auto upper = AddFallingBox({0, 1.5f, 0});
    RunFor(2);
    ASSERT_TRUE(lower->IsSleeping() && upper->IsSleeping());

    // The shot has 2.1 metres to go to the lower box and takes about 0.26 seconds, so it has hit
    // when the next check is made.
    AddFloatingBox({0, 0.55f, -3}, Vec3(0.8f), {0, 0, 8})->SetMass(0.5f);
    RunFor(0.4f);
    // The shot strikes the lower box, and the wake-up must pass on to the one on top.
    EXPECT_FALSE(upper->IsSleeping());
    EXPECT_GT(Where(lower).z, 0.02f);
    RunFor(4);
    ASSERT_TRUE(lower->IsSleeping());

    // Sleeping bodies are not simulated, so losing the ground has to wake them, or they would hang
    // in the air.
    ground->SetEnabled(false);
    RunFor(1);
    EXPECT_LT(Where(upper).y, -2);
}

TEST_F(Physics, ABodyAtRestIsNotMovedInStepsNorBetweenThem) {
    AddGround();
    const auto resting = AddFallingBox({0, 0.5f, 0});
    RunFor(2);
    ASSERT_TRUE(resting->IsSleeping());

    // Another body flies all the while, in slow motion, so that there are steps and poses drawn between them.
    const auto flying = AddFloatingBox({10, 5, 0}, Vec3(1), {0, 0, 5});
    const Ref<Witness> still = Watch(resting);
    const Ref<Witness> moving = Watch(flying);
    Time::SetScale(0.3f);
    RunFrames(60);
    // Not one write to the transform is allowed, neither by a step nor by the poses drawn between
    // steps.
    EXPECT_EQ(still->moves, 0);
    EXPECT_GT(moving->moves, 60);
    EXPECT_TRUE(resting->IsSleeping());
}

TEST_F(Physics, AThinTriggerIsNeverSkipped) {
    const auto trigger = AddTrigger({0, 0, 10}, {4, 4, 0.5f});
    // Its edge is at x = 0.3 and the pebble reaches to 0.1, so this is a near miss that must stay
    // one.
    const auto beside = AddTrigger({2.3f, 0, 10}, {4, 4, 0.5f});
    // The pebble moves 1.11 metres per step, while trigger and pebble together are 0.7 deep. It
    // can be in front before a step and behind after it.
    const auto pebble = AddFloatingBox({}, Vec3(0.2f), {0, 0, 2 * HundredKmh});
    for (int pass = 1; pass <= 12; ++pass) {
        // The starts are shifted by 0.1 each time, over more than a whole step, so that the
        // crossing falls at different points. The jump back leads over the trigger but is no
        // motion.
        pebble->Owner().SetPosition({0, 0, 0.1f * static_cast<float>(pass)});
        RunSteps(14);
        ASSERT_EQ(std::ssize(trigger->entered), pass) << "a teleport back must not count as a passage";
        ASSERT_EQ(trigger->exits, pass);
    }
    EXPECT_EQ(trigger->entered[0], pebble->Get<Collider>());
    EXPECT_TRUE(beside->entered.empty());
    // A trigger reports and does not slow what passes.
    EXPECT_EQ(pebble->Velocity().z, 2 * HundredKmh);
}

TEST_F(Physics, ABoxHalfwayIntoATurnedGateStaysInsideAndOneBesideItNeverEnters) {
    // A gate turned across the road; each car stands still, turned another way, in it, at its edge, or just beside it.
    const auto gate = AddTrigger({0, 2, 0}, {12, 4, 1});
    gate->Owner().SetRotation(FromEuler({0, 30, 0}));
    const Quat turned = FromEuler({10, -25, 5});
    const Vec3 across = gate->Owner().Forward();
    struct Case {
        float offset;
        bool isInside;
    };
    // Gate and car are turned 55 degrees against each other. The car reaches about 1.9 metres
    // across the gate and the gate itself 0.5, so 2.1 still overlaps and 3.2 does not.
    const Case cases[] = {{0, true}, {1.4f, true}, {2.1f, true}, {3.2f, false}};
    std::vector<Ref<Body>> cars;
    for (const Case& placing : cases) {
        // The cars stand 3 metres apart along the gate, from -4.5 to 4.5, all within its half
        // width of 6.
        const Vec3 along = gate->Owner().Right() * (3 * static_cast<float>(cars.size()) - 4.5f);
        const auto car = AddFloatingBox(Vec3(0, 1, 0) + along + across * placing.offset, CarSize);
        car->Owner().SetRotation(turned);
        cars.push_back(car);
    }
    RunSteps(30);
    for (std::size_t index = 0; index < cars.size(); ++index) {
        const auto entered = std::ranges::count(gate->entered, cars[index]->Get<Collider>());
        // One entry at most is allowed in 30 steps. A shallow overlap must not flicker between
        // inside and outside.
        EXPECT_EQ(entered, cases[index].isInside ? 1 : 0) << cases[index].offset;
    }
    EXPECT_EQ(gate->exits, 0);

    // Just beside it, where their bounds still reach into the gate's.
    for (std::size_t index = 0; index < cars.size(); ++index) {
        // Each car is moved on to an offset of 3.2. The last one stands there already, which
        // leaves three exits.
        cars[index]->Owner().SetPosition(cars[index]->Owner().Position() + across * (3.2f - cases[index].offset));
    }
    RunSteps(3);
    EXPECT_EQ(gate->exits, 3);
}

TEST_F(Physics, TriggersSeeKinematicBodiesAndReportToTheirOwnBody) {
    const auto zone = AddTrigger({}, Vec3(2));
    AddBox({}, Vec3(1));
    const auto parked = AddFloatingBox({0, 0, 20});
    parked->SetKinematic(true);
    RunSteps(3);
    EXPECT_TRUE(zone->entered.empty()) << "scenery does not set off scenery";
    // A kinematic body that is set into the trigger counts as entering, although it did not travel
    // there.
    parked->Owner().SetPosition({});
    RunSteps(3);
    EXPECT_EQ(zone->entered.size(), 1U);
    zone->Owner().SetActive(false);
    // Switching the zone off forgets who was inside without reporting an exit. Switched on again,
    // it reports the body as new.
    zone->Owner().SetActive(true);
    RunSteps(3);
    EXPECT_EQ(zone->entered.size(), 2U);
    EXPECT_EQ(zone->exits, 0);

    const auto car = AddFloatingBox({0, 0, -10}, Vec3(1), {0, 0, 5});
    AddTrigger({}, Vec3(1))->Owner().SetParent(&car->Owner(), Keep::LocalPose);
    // The trigger rides 5 metres ahead of the car. After one second at speed 5 it has reached the
    // origin, while the car is still 5 metres short of it.
    car->Owner().Child(0)->SetLocalPosition({0, 0, 5});
    const auto onCar = Watch(car);
    RunFor(1);
    // The witness sits on the car and not on the trigger, so what the child meets is passed up to
    // its body.
    EXPECT_EQ(onCar->entered.size(), 2U);
}

TEST_F(Physics, AKinematicBodyShovesButNotWhenItJumps) {
    const auto crate = AddFloatingBox({0, 0, 3});
    const auto wagon = AddFloatingBox({0, 0, -500}, Vec3(2));
    wagon->SetKinematic(true);
    RunFor(1);
    // The wagon jumps some 500 metres and lands with its front against the crate. Taken for
    // motion, that would give an enormous speed.
    wagon->Owner().SetPosition({0, 0, 1.51f});
    RunSteps(2);
    EXPECT_TRUE(IsNear(crate->Velocity(), {}));

    // Moved a little in every step, the wagon counts as travelling at 10 metres per second and
    // hands that speed to the crate.
    Watch(wagon)->onStep = [&] { wagon->Owner().SetPosition(Where(wagon) + Vec3(0, 0, 10 * Time::Step)); };
    RunFor(1);
    EXPECT_NEAR(crate->Velocity().z, 10, 0.5);
    EXPECT_GT(Where(crate).z, Where(wagon).z + 1);
}

TEST_F(Physics, ListenersMayChangeAnything) {
    // Each entry destroys, disables, splits or moves the body from within its own contact
    // callback, while the engine is still at work on that contact.
    const std::function<void(Body&)> changes[] = {
        [](Body& body) { body.Owner().DestroyNow(); },
        [](Body& body) { body.Owner().Destroy(); },
        [](Body& body) { body.DestroyNow(); },
        [](Body& body) { body.Owner().SetActive(false); },
        [](Body& body) { body.SetKinematic(true); },
        [](Body& body) { body.Get<Collider>()->DestroyNow(); },
        [](Body& body) { body.Owner().Child(0)->Add<Body>()->Owner().SetParent(nullptr); },
        [](Body& body) {
            body.Owner().SetPosition({0, 9, 0});
        },
    };
    AddGround();
    for (const auto& change : changes) {
        const auto body = AddFallingBox({0, 1, 0});
        const Ref<Object> object = &body->Owner();
        const auto part = AddBox({1, 0, 0}, Vec3(1), object);
        bool hasChanged = false;
        Watch(body)->onContact = [&](const Contact&) {
            // The flag is set before the change runs, so the change happens once even if further
            // contacts follow.
            if (!std::exchange(hasChanged, true)) change(*body);
            // A cast from inside the callback must also cope with the world as the change has just
            // left it.
            Raycast({{0, 20, 0}, -Axis::Up});
        };
        RunFor(1);
        EXPECT_TRUE(hasChanged);
        // The references turn false once their objects are destroyed. The part is checked by
        // itself, as one of the changes detaches it from the body and it would then outlive it.
        if (part) part->Owner().DestroyNow();
        if (object) object->DestroyNow();
    }
}

TEST_F(Physics, APartComesOffWithABodyOfItsOwnAndGoesBack) {
    const auto car = AddFloatingBox({}, CarSize, {0, 0, 10});
    const auto door = AddBox({2, 0, 0}, Vec3(0.5f), &car->Owner());
    RunSteps(5);
    // With its own body the door leaves the car's. The car has gone 5 * 0.02 * 10 = 1 metre by
    // then, and the door drops from there while the car flies on.
    const auto own = door->Owner().Add<Body>();
    RunFor(1);
    EXPECT_EQ(door->AttachedBody(), own);
    EXPECT_NEAR(Where(door).z, 1, 0.3) << "a dynamic body is not carried by its parent";
    EXPECT_LT(Where(door).y, -4);

    // Without its own body the collider belongs to the car again, and the ray must find it beside
    // the car's present place.
    own->DestroyNow();
    door->Owner().SetLocalPosition({2, 0, 0});
    RunFor(1);
    EXPECT_EQ(Raycast({Where(car) + Vec3(2, 5, 0), -Axis::Up}).value().collider, door);
}

TEST_F(Physics, IgnoredPairsAndLayersPassThrough) {
    const auto wall = AddBox({0, 0, 3}, {20, 5, 1});
    const auto ignored = AddFloatingBox({-3, 0, 0}, Vec3(1), {0, 0, 5});
    wall->Ignore(*ignored->Get<Collider>());
    const auto sensor = AddFloatingBox({0, 0, 0}, Vec3(1), {0, 0, 5});
    sensor->Owner().SetLayer(Layers::Index("SlowMotion"));
    const auto plain = AddFloatingBox({3, 0, 0}, Vec3(1), {0, 0, 5});
    RunFor(2);
    // Two seconds at speed 5 lead to z = 10, through the wall. The plain box is stopped with its
    // centre at about 3 - 0.5 - 0.5 = 2.
    EXPECT_GT(Where(ignored).z, 9);
    EXPECT_GT(Where(sensor).z, 9);
    EXPECT_LT(Where(plain).z, 2.1f);
}

TEST_F(Physics, CastsSeeWritesAtOnceAndSkipWhatTheyShould) {
    const auto road = AddRoad(4);
    road->Owner().SetLayer(Layers::Index("Track"));
    const auto box = AddFloatingBox({50, 0, 0});
    const auto ball = Object::Create("Ball")->Add<SphereCollider>();
    // The trigger lies in the way of the rays from height 10, and no cast may report it.
    AddTrigger({1, 8, 1}, Vec3(1));
    RunSteps(1);
    // No step runs after these writes, so the casts must pick up the new places and the new scale
    // by themselves.
    box->Owner().SetPosition({1, 2, 1});
    ball->Owner().SetPosition({1, 5, 1});
    ball->Owner().SetLocalScale(Vec3(2));

    // The direction has length 3 on purpose: distances must come out in metres and not in
    // multiples of it.
    const auto down = [](float height) { return Ray{{1, height, 1}, {0, -3, 0}}; };
    // Each row gives the expected collider, distance and height of the hit. The ball has radius 1
    // and its top at 6, the top of the box is at 2.5. A ray that starts inside a collider passes
    // it by, so the one from height 5 finds the box and the one from 2 the road. A swept sphere
    // stops half a metre earlier, and it skips the box that it overlaps at the start.
    const std::tuple<std::optional<RayHit>, Ref<Collider>, float, float> cases[] = {
        {Raycast(down(10)), ball, 4, 6},
        {Raycast(down(5)), box->Get<Collider>(), 2.5f, 2.5f},
        {Raycast(down(2)), road, 2, 0},
        {Raycast(down(10), Infinity, LayerMask::Named({"Track"})), road, 10, 0},
        {SphereCast(down(10), 0.5f), ball, 3.5f, 6},
        {SphereCast(down(2.7f), 0.5f), road, 2.2f, 0},
    };
    for (const auto& [hit, collider, distance, height] : cases) {
        ASSERT_TRUE(hit) << distance;
        EXPECT_EQ(hit->collider, collider) << distance;
        EXPECT_NEAR(hit->distance, distance, 1e-3);
        EXPECT_TRUE(IsNear(hit->point, {1, height, 1}, 2e-3f));
        EXPECT_TRUE(IsNear(hit->normal, Axis::Up, 2e-3f));
    }
    EXPECT_FALSE(Raycast(down(1), 0.99f));
    // A ray without a direction hits nothing.
    EXPECT_FALSE(Raycast({{1, 1, 1}, {}}));
    EXPECT_TRUE(IsNear(ball->ClosestPoint({9, 5, 1}), {2, 5, 1}));
    // A point inside the collider is its own closest point.
    EXPECT_EQ(ball->ClosestPoint({1.2f, 5, 1}), Vec3(1.2f, 5, 1));
    EXPECT_TRUE(IsNear(road->ClosestPoint({3, 4, -2}), {3, 0, 0}));
}

/// A road far from the origin, 120 metres long, two triangles to each cell of 1.5 metres across, with bumps of a
/// height.
std::shared_ptr<Mesh> BumpyRoad(float lift, std::uint32_t rows = 60, float bumps = 0.3f) {
    constexpr std::uint32_t Across = 8;
    const std::uint32_t Along = rows;
    std::vector<Vec3> vertices;
    for (std::uint32_t row = 0; row <= Along; ++row) {
        for (std::uint32_t column = 0; column <= Across; ++column) {
            const float x = 1.5f * static_cast<float>(column) - 6;
            const float z = 2000 + 120 * static_cast<float>(row) / static_cast<float>(Along);
            vertices.emplace_back(x, lift + bumps * std::sin(x * 1.7f) * std::cos(z * 0.9f), z);
        }
    }
    std::vector<Face> faces;
    for (std::uint32_t row = 0; row < Along; ++row) {
        for (std::uint32_t column = 0; column < Across; ++column) {
            // Vertices are stored row by row, nine to a row, so row 1 starts at index 9. The two
            // triangles share the diagonal of their cell.
            const std::uint32_t corner = row * (Across + 1) + column;
            faces.emplace_back().corners = {corner, corner + Across + 1, corner + 1};
            faces.emplace_back().corners = {corner + 1, corner + Across + 1, corner + Across + 2};
        }
    }
    return std::make_shared<Mesh>(vertices, faces);
}

TEST_F(Physics, ACastWithAMemoryHitsWhatOneWithoutWould) {
    // Two meshes under the rays, so that the memory keeps more than one, and a third of other triangles that replaces
    // one of them.
    const auto road = Object::Create("Road")->Add<MeshCollider>();
    road->SetMesh(BumpyRoad(0));
    Object::Create("Verge")->Add<MeshCollider>()->SetMesh(BumpyRoad(-0.2f));
    RunSteps(1);

    // One memory serves every cast of the loop, so whatever it keeps from one place is put to the
    // test at the next.
    CastMemory memory;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(0, 1);
    Vec3 wheel{0, 1, 2004};
    int hits = 0;
    for (int step = 0; step < 600; ++step) {
        // It creeps, races, jumps along the road, leaves it, and meets a mesh rebuilt under it.
        const float speed = step < 150 ? 0.01f : step < 350 ? 0.6f : 0.08f;
        wheel += Vec3(unit(random) - 0.5f, 0, 1) * speed;
        if (step % 97 == 96) wheel.z = 2000 + 110 * unit(random);
        // The road ends at x = 6, so out here both casts must miss, whatever was hit before.
        if (step == 420) wheel.x = 40;
        if (step == 450) wheel.x = 0;
        if (step == 500) {
            // With 45 rows in place of 60 the triangles are others, and a remembered one from the
            // old mesh must not be hit any more.
            road->SetMesh(BumpyRoad(0.1f, 45));
            RunSteps(1);
        }
        const Ray ray{wheel, {0.2f * unit(random) - 0.1f, -1, 0.2f * unit(random) - 0.1f}};
        // The length varies from 0.8 to 1.8 for a start at height 1, so some rays fall short of
        // the road and others reach it.
        const float length = 0.8f + unit(random);

        const std::optional<RayHit> walked = Raycast(ray, length);
        const std::optional<RayHit> remembered = Raycast(ray, length, LayerMask::Everything(), memory);
        ASSERT_EQ(walked.has_value(), remembered.has_value()) << step;
        if (!walked) continue;
        ++hits;
        EXPECT_EQ(walked->collider, remembered->collider) << step;
        // The results are compared exactly: the memory may save work but must not change a single
        // bit.
        EXPECT_EQ(walked->point, remembered->point) << step;
        EXPECT_EQ(walked->normal, remembered->normal) << step;
        EXPECT_EQ(walked->distance, remembered->distance) << step;
    }
    // Enough rays must hit, or the comparisons above would prove little.
    EXPECT_GT(hits, 400);
}

TEST(PackedBoxTest, OverlapsJustWhereEveryAxisOverlapsOrTouches) {
    using simulation::PackedBox;
    // Corners on a few whole numbers at both ends of the range, so that boxes often meet at a face, an edge or a
    // corner.
    constexpr std::array<unsigned short, 6> Values{0, 1, 2, 3, 65534, 65535};
    std::mt19937 random(5);
    std::uniform_int_distribution<std::size_t> pick(0, Values.size() - 1);
    struct Box {
        std::array<unsigned short, 3> low;
        std::array<unsigned short, 3> high;
    };
    const auto makeBox = [&] {
        Box box{};
        for (std::size_t axis = 0; axis < 3; ++axis) {
            // The two picks are put in order, so low is at most high; equal picks make a flat box.
            std::tie(box.low[axis], box.high[axis]) = std::minmax(Values[pick(random)], Values[pick(random)]);
        }
        return box;
    };
    int overlapping = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const Box first = makeBox();
        const Box second = makeBox();
        bool overlaps = true;
        for (std::size_t axis = 0; axis < 3; ++axis) {
            // The plain rule that the packed test must match: on every axis neither box begins
            // after the other ends. Equal ends count as overlap.
            overlaps = overlaps && first.low[axis] <= second.high[axis] && second.low[axis] <= first.high[axis];
        }
        const PackedBox packedFirst(first.low.data(), first.high.data());
        const PackedBox packedSecond(second.low.data(), second.high.data());
        ASSERT_EQ(packedFirst.Overlaps(packedSecond), overlaps) << trial;
        ASSERT_EQ(packedSecond.Overlaps(packedFirst), overlaps) << trial;
        overlapping += overlaps ? 1 : 0;
    }
    // Both answers must be frequent, or a test that always said the same could pass.
    EXPECT_GT(overlapping, 2000);
    EXPECT_LT(overlapping, 18000);
}

TEST_F(Physics, BodiesLieOnAMeshThatIsRebuiltUnderThem) {
    const auto road = Object::Create("Road")->Add<MeshCollider>();
    // The road is flat here, so the change in height is the same wherever a box lies.
    road->SetMesh(BumpyRoad(0, 60, 0));
    std::vector<Ref<Body>> boxes;
    for (float index = 0; index < 6; ++index) {
        boxes.push_back(AddFallingBox({index - 3, 0.6f, 2010 + 17 * index}, {0.8f, 0.4f, 1.2f}));
    }
    RunFor(3);
    std::vector<float> heights(boxes.size());
    std::ranges::transform(boxes, heights.begin(), [](const Ref<Body>& box) { return Where(box).y; });

    // Other triangles of the same road, lower down: what lay on the old ones falls onto them.
    road->SetMesh(BumpyRoad(-0.15f, 45, 0));
    RunFor(3);
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        // The boxes have to wake, fall and land on the new triangles, 0.15 lower and no deeper.
        EXPECT_NEAR(Where(boxes[index]).y - heights[index], -0.15f, 0.01f) << Where(boxes[index]).z;
    }
}

TEST_F(Physics, PosesAreSmoothInSlowMotionAndTrueInSteps) {
    const auto body = AddFloatingBox({}, Vec3(1), {0, 0, 30});
    int steps = 0;
    Watch(body)->onStep = [&] {
        // Inside a step the body must stand at its true place, 30 * 0.02 = 0.6 metres further each
        // time, and not at the pose drawn last.
        EXPECT_NEAR(Where(body).z, 0.6f * static_cast<float>(steps++), 1e-3);
        body->MoveRotation(body->Owner().Rotation() * AngleAxis(1, Axis::Up));
    };
    Time::SetScale(0.3f);
    RunSteps(2);
    for (int frame = 0; frame < 40; ++frame) {
        const float before = Where(body).z;
        const Quat facing = body->Owner().Rotation();
        RunFrames(1);
        // A frame of 1/60 second at a scale of 0.3 moves the drawn pose by 30 * 0.3 / 60 = 0.15.
        // One degree per step makes 0.25 degrees per frame in the same way.
        EXPECT_NEAR(Where(body).z - before, 0.15f, 1e-3);
        EXPECT_NEAR(SignedAngle(facing * Axis::Forward, body->Owner().Forward(), Axis::Up), 0.25f, 0.03);
    }
    body->Owner().SetRotation(AngleAxis(90, Axis::Up));
    RunSteps(2);
    EXPECT_TRUE(IsNear(body->Velocity(), {0, 0, 30})) << "turning keeps the velocity, and the true position";
    EXPECT_GT(body->Owner().Forward().x, 0.99f);
}

TEST_F(Physics, JointsHoldALimbWithinItsLimits) {
    const Ref<Object> figure = Spawn(*this, R"({"name": "Figure", "position": [0, 5, 0],
        "components": {"Body": {"kinematic": true}, "BoxCollider": {}},
        "children": [{"name": "Thigh", "position": [0, 0, 0.9],
            "components": {"Body": {"angularDrag": 3}, "BoxCollider": {"size": [0.3, 0.3, 1]},
                "BallJoint": {"connected": "..", "anchor": [0, 0, -0.5], "axis": [0, 0, 1], "swing": 30}},
            "children": [{"name": "Shin", "position": [0, 0, 1],
                "components": {"Body": {"angularDrag": 3}, "BoxCollider": {"size": [0.3, 0.3, 1]},
                    "HingeJoint": {"connected": "..", "anchor": [0, 0, -0.5], "minAngle": -5, "maxAngle": 20}}}]}]})");
    const Ref<Object> thigh = figure->Child(0);
    const Ref<Object> shin = thigh->Child(0);
    RunFor(4);
    // Gravity pulls the thigh down until its swing limit of 30 degrees holds it, and the shin
    // bends on to its own maximum of 20.
    EXPECT_NEAR(Angle(thigh->Forward(), Axis::Forward), 30, 3);
    EXPECT_NEAR(SignedAngle(thigh->Forward(), shin->Forward(), Axis::Right), 20, 3);
    // The joint must not come apart: the thigh's anchor stays at 0.9 - 0.5 = 0.4 in front of the
    // figure.
    EXPECT_TRUE(IsNear(thigh->PointToWorld({0, 0, -0.5f}), {0, 5, 0.4f}, 0.03f));
    EXPECT_TRUE(IsNear(shin->PointToWorld({0, 0, -0.5f}), thigh->PointToWorld({0, 0, 0.5f}), 0.03f));

    // The limb hangs bent when the joints are made anew. Were the limits counted from this pose,
    // it could sink by another 30 degrees.
    figure->SetActive(false);
    figure->SetActive(true);
    RunFor(1);
    EXPECT_NEAR(Angle(thigh->Forward(), Axis::Forward), 30, 3) << "the limits still count from the first pose";
    // Without the body it hangs from, the limb is free and falls.
    figure->Get<Body>()->DestroyNow();
    figure->Get<Collider>()->DestroyNow();
    RunFor(1);
    EXPECT_LT(shin->Position().y, 1);
}

TEST_F(Physics, AWavingArmLeavesTheStandingFigureAsleepAndStaysInItsTrigger) {
    const auto zone = AddTrigger({0, 5, 0}, Vec3(6));
    const Ref<Object> figure = Spawn(*this, R"({"name": "Figure", "position": [0, 5, 0],
        "components": {"Body": {"kinematic": true}, "BoxCollider": {}},
        "children": [{"name": "Arm", "position": [0.8, 0, 0],
            "components": {"Body": {"kinematic": true}, "BoxCollider": {"size": [0.5, 0.2, 0.2]},
                "BallJoint": {"connected": "..", "anchor": [-0.3, 0, 0], "swing": 60}}}]})");
    const Ref<Body> arm = figure->Child(0)->Get<Body>();
    float angle = 0;
    // The arm is turned by 3 degrees in every step, so it keeps moving while its parent does not.
    Watch(arm)->onStep = [&] { arm->Owner().SetLocalRotation(AngleAxis(angle += 3, Axis::Forward)); };
    RunFor(1);
    EXPECT_TRUE(figure->Get<Body>()->IsSleeping()) << "nothing moves the figure, whatever its arm does";
    EXPECT_FALSE(arm->IsSleeping());
    // Figure and arm have bodies of their own and enter separately. When the arm is moved away
    // later, just one exit follows.
    EXPECT_EQ(zone->entered.size(), 2U);
    EXPECT_EQ(zone->exits, 0) << "a part deep inside a trigger stays inside";

    arm->Owner().SetPosition({20, 5, 0});
    RunSteps(2);
    EXPECT_EQ(zone->exits, 1);
}

TEST_F(Physics, ContentNamesItsMaterials) {
    // The text is a bare name instead of an object, and it is looked up among the known materials.
    // An unknown name is an error.
    const auto read = [](std::string_view text) { return ContentNode::Parse(text, "road.json").As<PhysicsMaterial>(); };
    EXPECT_EQ(read(R"("Rubber")").name, "Rubber");
    EXPECT_GT(read(R"("Rubber")").bounce, 0);
    EXPECT_THROW(read(R"("Cheese")"), ContentError);
}

}  // namespace
}  // namespace engine
