/*
 * Hurts cars in a booted level and checks what breaks, bends, smokes and comes back. A test hangs
 * a piece of its own on the player's car or looks up one of the car's, strikes with Hit, and reads
 * health, mesh vertices, particles or parentage. Hit lowers the health and raises the collision
 * event, since health and parts are reached by separate calls. Repairs follow on the same objects,
 * so most checks compare the state before the blow with the state after the repair. The last tests
 * also write and reload saved state.
 */
#include "engine/content/assets.h"
#include "engine/physics/body.h"
#include "engine/platform/files.h"
#include "engine/render/particle_system.h"
#include "engine/scene/instantiate.h"
#include "game/flow/progress/parts.h"
#include "game/flow/traps/vehicles_manager.h"
#include "game/support/game_test.h"
#include "game/support/tuning.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/damage/mesh_blend.h"
#include "game/vehicles/damage/mesh_deformer.h"
#include "game/vehicles/damage/persistent_damage.h"

namespace {

using namespace MeshBlend;
using namespace QNVehiclePhysics;
using engine::Assets;
using engine::MeshRenderer;
using engine::Object;
using engine::Ref;
using engine::Vec3;

// Where a blow lands by default, in the car's own space: on the centre line, 2.3 ahead of the
// origin.
const Vec3 Nose{0, 0.75f, 2.3f};

// Returns a reference into the object's current mesh, so a caller that compares before with after
// must copy the result first. It needs an object with a MeshRenderer.
const std::vector<Vec3>& VerticesOf(const Object& object) {
    return object.Get<MeshRenderer>()->SharedMesh()->Vertices();
}

/// Hurts the car, and tells its parts of a blow from the front at a point of its own space.
void Hit(Vehicle& car, float damage, const Vec3& point = Nose) {
    // Comes first, so whoever hears the event already finds the health lowered.
    car.TakeDamage(damage);
    // One number serves as both force and damage. The point is turned from the car's space to the
    // world's, and the normal points against the car's forward direction, as for something met
    // head on.
    car.OnVehicleCollision.Raise({.lastEnemy = nullptr,
                                  .hitForce = damage,
                                  .collPoint = car.Owner().PointToWorld(point),
                                  .collNormal = -car.Owner().Forward(),
                                  .collImpact = {},
                                  .dir = {},
                                  .damage = damage});
}

class Damage : public GameTest {
protected:
    void SetUp() override { BootLevel(); }

    // The path must exist at the moment of the call, because the result is dereferenced unchecked.
    // A part that has fallen off is no longer under the car, so tests take their reference before
    // the hit.
    static Object& Piece(std::string_view path) { return *Player().Owner().Find(path); }

    /// Hangs an object of the test's own on the player's car.
    Ref<Object> Fit(std::string_view components) {
        // The counter gives each piece a content name of its own, piece1 and then piece2, so a
        // test can fit two without the second overwriting the first. The text passed in is the
        // inside of the components record, without its braces.
        const std::string name = fmt::format("piece{}", ++pieces);
        WriteContent(name + ".json", fmt::format(R"({{"components": {{{}}}}})", components));
        return engine::Instantiate(Assets::LoadTemplate(name), {.parent = &Player().Owner()});
    }

private:
    int pieces = 0;
};

TEST_F(Damage, APanelsConditionFallsInStepsAndItsShapeFollows) {
    const Ref<Object> panel = Fit(R"("MeshRenderer": {"mesh": {"box": 1}},
                                     "MeshMorpher": {"morphMesh": {"box": 1, "at": [0, 1, 0]}})");
    MeshMorpher& morpher = *panel->Get<MeshMorpher>();
    const float intact = VerticesOf(*panel)[0].y;
    // The target shape is the same box raised by 1, so the rise of a vertex equals the share of
    // condition lost. The upper end of a step belongs to it: a force of 30 costs 0.5, and 30.01
    // costs everything.
    const std::pair<float, float> cases[] = {{2.5f, 0}, {7.5f, 0.05f}, {15, 0.25f}, {30, 0.5f}, {30.01f, 1}};
    for (const auto& [force, loss] : cases) {
        // Starts each force from a whole panel, otherwise the losses of the earlier cases would be
        // in the reading.
        morpher.Repair(1);
        morpher.Damage(force);
        EXPECT_NEAR(VerticesOf(*panel)[0].y - intact, loss, 1e-5f) << force;
    }

    // The last case left a loss of 1, so a repair of a quarter leaves 0.75. That state is saved,
    // wiped by a full repair and must then come back from the save. The panel was hung on after
    // the level had booted, hence the new search for parts before saving.
    morpher.Repair(0.25f);
    Player().FindAllPartsWheelsDeformables();
    Player().SavePartsState();
    morpher.Repair(1);
    Player().SetSavedPartsState();
    EXPECT_NEAR(VerticesOf(*panel)[0].y - intact, 0.75f, 1e-5f);
}

TEST_F(Damage, ADentFadesWithDistanceAndSharesItsMeshWithABlendShape) {
    const Ref<Object> panel = Fit(R"("MeshDeformer": {"forceMod": 0.5}, "MeshBlendShape": {},
        "MeshRenderer": {"mesh": {"sheet": [[0, 0, 0], [0.2, 0, 0], [0, 0.4, 0]], "damage": 0.1}})");
    const std::vector<Vec3> intact = VerticesOf(*panel);
    // The class's own setup, in place of the car's.
    const MeshDeformerSetup usual;
    Tune(*Player().DeformSetup(),
         fmt::format(R"({{"radius": {}, "deform_multiplier": {}}})", usual.Radius(), usual.DeformMultiplier()));

    // Too weak to crumple it.
    Hit(Player(), 2, {});
    for (std::size_t index = 0; index < intact.size(); ++index) {
        // The hit lies on the first vertex. The expected share is 1 there, 0.5 at a distance of
        // 0.2 and 0.2 at 0.4, which fits 1 / (1 + (d / 0.2)²). The push goes along negative z,
        // against the car's forward direction, and is scaled by the length of one frame.
        const float share = intact[index].x > 0 ? 0.5f : intact[index].y > 0 ? 0.2f : 1;
        EXPECT_NEAR(VerticesOf(*panel)[index].z, -engine::Time::Delta() * share, 1e-4f);
    }

    Hit(Player(), 20, {});
    panel->Get<MeshDeformer>()->Repair(0);
    // After the harder hit and the repair, the vertex must stand exactly halfway between its
    // intact place and the mesh's blend shape. An offset left over from either dent would break
    // the tolerance of 1e-5.
    const Vec3 crumpled = panel->Get<MeshRenderer>()->SharedMesh()->BlendShape()[0];
    EXPECT_LT(engine::Distance(VerticesOf(*panel)[0], engine::Lerp(intact[0], crumpled, 0.5f)), 1e-5f);
}

TEST_F(Damage, FaultySetUpsAreReportedAndDoNoHarm) {
    const Ref<Object> panel =
        Fit(R"("MeshRenderer": {"mesh": {"box": 1}}, "MeshMorpher": {"morphMesh": {"cone": [1, 1]}})");
    const std::vector<Vec3> intact = VerticesOf(*panel);
    EXPECT_TRUE(log.Has("vertex count not equal"));
    const Ref<Object> wheel = Fit(R"("VehiclePartWheel": {"wheelIndex": 4})");
    ExpectError("no wheel 4");

    // A radius of 0 is the edge case of a fall-off with distance, so the body's vertices are
    // checked for being finite. The panel with the unusable morph shape must not move at all,
    // while the wheel with the unknown index still comes off.
    Tune(*Player().DeformSetup(), R"({"radius": 0})");
    Hit(Player(), 1000, {});
    EXPECT_EQ(VerticesOf(*panel), intact);
    EXPECT_TRUE(std::ranges::all_of(VerticesOf(Piece("Body")), engine::IsFinite));
    EXPECT_TRUE(wheel->Get<VehiclePartWheel>()->IsDetached());
}

TEST_F(Damage, SmokeFromNoHealthOnComesOnlyThenAndInFull) {
    const Ref<engine::ParticleSystem> smoke = Fit(R"("ParticleSystem": {"maxParticles": 40},
               "VehicleParticles": {"items": [{"type": "HP_CHANGE", "threshold": 0, "particle": "."}]})")
                                                  ->Get<engine::ParticleSystem>();
    RunFrames(1);
    // Damage dealt, and the rate of smoke after it.
    const std::pair<float, float> cases[] = {{10, 0}, {89.5f, 0}, {0.5f, 40}, {10, 40}};
    for (const auto& [damage, rate] : cases) {
        Hit(Player(), damage);
        EXPECT_EQ(smoke->IsPlaying() ? smoke->rate * smoke->speedMultiplier : 0, rate) << Player().GetHP();
    }
}

TEST_F(Damage, APartFallsOffNearAHitAndAgainRightAfterItsRepair) {
    Object& bumper = Piece("FrontBumper");
    const Vec3 place = bumper.LocalPosition();
    // A light blow only puts out the headlamps and leaves the bumper on. The full restore must
    // light them again before the heavier hits begin.
    Hit(Player(), 1);
    EXPECT_FALSE(bumper.Find("Headlamps")->IsActive());
    Player().RestoreAllParts();
    EXPECT_TRUE(bumper.Find("Headlamps")->IsActive());

    // The second round shows that a part just put back can be knocked off again, with nothing left
    // over from its first fall.
    for (int round = 0; round < 2; ++round) {
        Hit(Player(), 10);
        EXPECT_FALSE(bumper.Parent());
        // The blow is local: the bumper at the other end keeps its full health.
        EXPECT_EQ(Piece("RearBumper").Get<VehiclePart>()->GetHealthPercent(), 100);
        RunFor(0.2);
        EXPECT_GT(bumper.Position().y, 1);

        Player().RestoreDetachedParts();
        EXPECT_EQ(bumper.LocalPosition(), place);
        // The physics body belongs to the flying part only. Left on a mounted bumper, it would
        // move on its own instead of with the car.
        EXPECT_FALSE(bumper.Get<engine::Body>());
    }
}

TEST_F(Damage, AWheelRestoredAgainAndAgainFliesOffOnceAtAHit) {
    ASSERT_FALSE(Player().PartWheels().empty());
    VehiclePartWheel& wheel = *Player().PartWheels().front();
    // Kept from the start, because a wheel that has flown off no longer has this parent.
    const Ref<Object> axle = wheel.Owner().Parent();
    for (int round = 0; round < 3; ++round) {
        // Mounted and flying alike.
        for (int restore = 0; restore < 3; ++restore) wheel.Restore();
        ASSERT_EQ(wheel.Owner().Parent(), axle);

        Hit(Player(), 1000);
        ASSERT_TRUE(wheel.IsDetached());
        // No frame runs between the two hits, so the velocity can be compared exactly. A change
        // could only come from the wheel being thrown a second time.
        const Vec3 thrown = wheel.Get<engine::Body>()->Velocity();
        Hit(Player(), 1000);
        EXPECT_EQ(wheel.Get<engine::Body>()->Velocity(), thrown) << "thrown again";
        RunFor(0.2);
    }
}

TEST_F(Damage, ABlendedPartCountsItsHealthInPercentAndStaysOn) {
    auto& part = *Fit(R"("VehicleDeformablePart": {"health": 40, "healthMax": 80})")->Get<VehicleDeformablePart>();
    std::vector<float> reported;
    part.OnDamage.AddUnowned([&](float value) { reported.push_back(value); });
    // The amount is a percentage of the maximum: 50 % of 80 is 40, which empties the part. The
    // repair of 25 then gives back 20 of 80, which reads as 25 %.
    part.Damage(50);
    EXPECT_EQ(part.GetHealth(), 0);
    EXPECT_THAT(reported, testing::ElementsAre(50));
    part.Repair(25);
    EXPECT_EQ(part.GetHealthPercent(), 25);
    Player().OnRepair.Raise();
    EXPECT_EQ(part.GetHealth(), 80);
    EXPECT_FALSE(part.IsDetached());
    EXPECT_THAT([&] { part.Attach(); },
                testing::ThrowsMessage<std::logic_error>(testing::HasSubstr("not implemented")));
}

TEST_F(Damage, SmokeGrowsAsHealthFallsAndEndsWithARepair) {
    const engine::ParticleSystem& smoke = *Piece("Bay/Smoke").Get<engine::ParticleSystem>();
    Hit(Player(), 30);
    EXPECT_FALSE(smoke.IsPlaying());
    Hit(Player(), 20);
    // Copied here because the particle system is live. The next hit raises the total damage from
    // 50 to 70, and the rate has to rise with it.
    const float rate = smoke.rate;
    Hit(Player(), 20);
    RunFor(0.5);
    EXPECT_GT(smoke.rate, rate);
    EXPECT_GT(smoke.ParticleCount(), 0);
    Player().ResetHP();
    EXPECT_FALSE(smoke.IsPlaying());
}

TEST_F(Damage, EveryModelStaysInItsBudgetAndComesBackWholeFromAWreck) {
    constexpr std::size_t MostFaces = 1800;
    const auto manager = Managers::VehiclesManager::Instance;
    const auto facesOf = [](const Object& car) {
        // Counts over all children, so a missing part shows up as a lower number as well as an
        // extra one as a higher.
        std::size_t faces = 0;
        for (const auto& renderer : car.GetAllInChildren<MeshRenderer>())
            faces += renderer->SharedMesh()->Faces().size();
        return faces;
    };
    for (const char* model : {"coupe", "muscle", "pickup", "buggy"}) {
        EXPECT_LT(facesOf(*Assets::LoadTemplate(fmt::format("cars/{}", model))), MostFaces) << model;
    }

    for (const char* model : {"sedan", "hatchback", "van", "police", "plough"}) {
        SCOPED_TRACE(model);
        const Ref<Object> original = Assets::LoadTemplate(fmt::format("cars/{}", model));
        EXPECT_LT(facesOf(*original), MostFaces);
        const Ref<Vehicle> bot = manager->SpawnBot(original->Get<Vehicle>());
        bot->Owner().SetPosition({6, 0, 100});
        RunFrames(2);
        Hit(*bot, 100);
        RunFor(0.3);
        EXPECT_FALSE(bot->Owner().Find("Bonnet") || bot->Owner().Find("RearLeft") || bot->Wheels()[2].IsEnabled());

        manager->DespawnBot(bot);
        // The pool must hand back the very same car that was wrecked. That makes the checks below
        // meaningful: its parts, wheels and vertices are compared with the untouched template, and
        // damage left from its last use would show.
        ASSERT_EQ(manager->SpawnBot(original->Get<Vehicle>()), bot);
        EXPECT_EQ(facesOf(bot->Owner()), facesOf(*original));
        EXPECT_TRUE(std::ranges::all_of(bot->Wheels(), &Wheel::IsEnabled));
        EXPECT_TRUE(bot->Owner().Find("Colider Slow Motion")->IsActive());
        for (const char* panel : {"Body", "Bonnet", "FrontBumper"}) {
            EXPECT_EQ(VerticesOf(*bot->Owner().Find(panel)), VerticesOf(*original->Find(panel))) << panel;
        }
        manager->DespawnBot(bot);
    }
}

class DamageSlow : public Damage {
protected:
    // Returns a copy, because the weights are still needed after a reboot has replaced the car
    // they came from.
    static std::vector<float> Weights() {
        const auto weights = Piece("Bay/engine").Get<MeshBlendWorker>()->Weights();
        return {weights.begin(), weights.end()};
    }
};

TEST_F(DamageSlow, ConditionsAndBlendWeightsSurviveARestart) {
    const auto manager = Player().Get<MeshBlendManager>();
    const Vec3 corner = Piece("Bay/engine").PointToWorld(VerticesOf(Piece("Bay/engine"))[0]);
    manager->Deform(corner, 0.5f, 0.8f);
    manager->Repair(0.25f);
    const std::vector<float> weights = Weights();
    const std::vector<Vec3> shape = VerticesOf(Piece("Bay/engine"));
    // The deform sets a weight of 0.8 at the corner, and the repair takes a quarter of it away:
    // 0.8 × 0.75 = 0.6. Some weight must still be 0, so the dent has stayed local.
    EXPECT_NEAR(weights[0], 0.6f, 1e-3f);
    EXPECT_THAT(weights, testing::Contains(0));
    Hit(Player(), 12);

    BootGame();
    EXPECT_THAT(Weights(), testing::Pointwise(testing::FloatNear(1e-6f), weights));
    EXPECT_LT(engine::Distance(VerticesOf(Piece("Bay/engine"))[0], shape[0]), 1e-5f);
    EXPECT_EQ(Player().Get<Parts>()->GetAttribute(AttributeTypeVehicle::Engine)->GetCurrValue(), 88);
    EXPECT_EQ(Data()->GetProperty<float>("Scrapper_Engine_health", -1)->Value(), 88);

    // A repair has to be saved too, or the old dents would return at the next boot.
    Player().ResetHP();
    BootGame();
    EXPECT_THAT(Weights(), testing::Each(0));
}

// The content holds 0.1 and 0.2, so the expected zeros show that a spoilt file resets the weights
// instead of falling back on those. In the first case only the null entry is dropped and the good
// one after it counts. Three weights where the content has two are refused as a whole.
TEST_F(Damage, ASpoiltFileOfWeightsCountsAsMissing) {
    const std::pair<const char*, std::vector<float>> cases[] = {
        {R"([null,{"id":"a","blendWeights":[0.5,1]}])", {0.5f, 1}},
        {R"([{"id":"a","blendWeights":[1,1,1]}])", {0, 0}},
        {R"([{"id":"a","blendWeights":[1,1)", {0, 0}},
        {R"([{"id" "a"}}])", {0, 0}},
        {R"({"id":"a"})", {0, 0}},
        {"", {0, 0}}};
    WriteContent("dents.json", R"({"persistentData": [{"id": "a", "blendWeights": [0.1, 0.2]}]})");
    const auto saved = Assets::Load<PersistentBlendDataObject>("dents");
    for (const auto& [text, weights] : cases) {
        ASSERT_FALSE(engine::WriteFileAtomically(DataFolder() / "dents.dat", text));
        saved->LoadPersistentState();
        ASSERT_TRUE(saved->GetData("a")) << text;
        EXPECT_EQ(saved->GetData("a")->blendWeights, weights) << text;
    }

    // An unknown id is reported and not added, which the exact text of the saved file below
    // confirms.
    saved->SetData("b", {});
    ExpectError("'dents' SetData for 'b' failed.");
    saved->SetData("a", std::vector{0.25f, 1.0f});
    saved->SaveChanges();
    EXPECT_EQ(engine::ReadFile(DataFolder() / "dents.dat"), R"([{"id":"a","blendWeights":[0.25,1]}])");
}

}  // namespace
