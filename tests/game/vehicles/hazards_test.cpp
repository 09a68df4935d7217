/*
 * Sends the player's car through hazards, pads, props and trains on a level's road and checks
 * health, gold, speed and positions. Many tests put one kit at 250 m with StartWith, wait with
 * DriveTo until the car is just before or past it, and compare with values read earlier. Tests
 * that loop over kits boot a new level in each pass, so they look up their components again there.
 * The tests of the train on its own line and of the projectile start no run and work on the
 * component directly.
 */
#include "engine/physics/body.h"
#include "engine/scene/scenes.h"
#include "game/flow/level/level_manager.h"
#include "game/screens/hub/hud_manager.h"
#include "game/screens/hud/enemies_icons.h"
#include "game/support/game_test.h"
#include "game/vehicles/car/input_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "game/vehicles/hazards/destroyable.h"
#include "game/vehicles/hazards/projectile.h"
#include "game/vehicles/hazards/ragdoll.h"
#include "game/vehicles/hazards/train.h"

namespace {

using engine::Object;
using engine::Ref;
using engine::Scenes;
using engine::Vec3;

constexpr float FullHealth = 100;

/// Runs on a straight road along z, with one thing of the kit at 250 m.
class HazardsSlow : public GameTest {
protected:
    // The text in with is pasted right after the distance, so it has to begin with a comma, as the
    // lane of the falling tree does. Left empty, it gives the kit its distance alone.
    void StartWith(std::string_view kit, std::string_view with = {}) {
        BootLevel(fmt::format(R"({{"template": "levels/kit/{}", "with": {{"distance": 250{}}}}})", kit, with));
        StartRun();
    }

    void DriveTo(float distance) {
        WaitFor("the car", [=] { return Player().Spline()->DistOnPath() >= distance; });
    }
};

TEST_F(HazardsSlow, EachHarmfulKindCostsItsHealthOnceAndHoldsNoCarUp) {
    const std::tuple<const char*, const char*, float> cases[] = {
        {"fences", "", 5},      {"barrels", "", 10}, {"spikes", "", 15}, {"barriers", "", 20},
        {"red_blocks", "", 30}, {"rocks", "", 20},   {"train", "", 35},  {"falling_tree", R"(, "lane": 1)", 15}};
    for (const auto& [kit, with, damage] : cases) {
        SCOPED_TRACE(kit);
        StartWith(kit, with);
        DriveTo(240);
        // Full health 10 m before the hazard shows that the later loss comes from this kit and not
        // from an earlier pass of the loop.
        EXPECT_EQ(Player().GetHP(), FullHealth);
        WaitFor(
            "the hit", [] { return Player().GetHP() < FullHealth; }, 2);
        // The time limit is the check that nothing holds the car up. Reading health again behind
        // the hazard catches a second charge: the train must leave 100 - 35 = 65, not 30.
        WaitFor(
            "the car to get past", [] { return Player().Spline()->DistOnPath() > 270; }, 2.5);
        EXPECT_EQ(Player().GetHP(), FullHealth - damage);
    }
}

TEST_F(HazardsSlow, PadsAndRampsLaunchTheCarAndItLandsUnharmed) {
    const std::tuple<const char*, float, float> cases[] = {
        {"boost", 140, 0}, {"springboard", 90, 2}, {"ramp", 90, 1.5f}};
    for (const auto& [kit, leastSpeed, leastHeight] : cases) {
        SCOPED_TRACE(kit);
        StartWith(kit);
        DriveTo(240);
        float speed = 0;
        float height = 0;
        // The condition runs again and again during the wait, so it also records the peaks; after
        // the landing neither speed nor height would show the launch. The boost row asks for no
        // height, as its 0 is where the maximum starts.
        WaitFor("the landing", [&] {
            speed = std::max(speed, Player().GetCurrSpeed());
            height = std::max(height, Player().Owner().Position().y);
            return Player().Spline()->DistOnPath() > 350;
        });
        EXPECT_GE(speed, leastSpeed);
        EXPECT_GE(height, leastHeight);
        EXPECT_TRUE(Player().IsOnGround());
        // The landing itself may cost a little, but less than 3 points.
        EXPECT_GT(Player().GetHP(), FullHealth - 3);
    }
}

TEST_F(HazardsSlow, PropsPayOnceScatterVanishAndComeBackWhole) {
    for (const auto& [kit, gold] : {std::pair("crates", 3.0f), {"signs", 2.0f}}) {
        SCOPED_TRACE(kit);
        StartWith(kit);
        const Ref<Destroyable> prop = Scenes::FindFirst<Destroyable>();
        const Vec3 place = prop->Owner().Position();
        DriveTo(270);
        // One body stands for the scattered pieces. Its distance is taken from the prop's own
        // position, so up to 2 m still counts as back in place further down.
        const Ref<Object> piece = &prop->Owner().GetInChildren<engine::Body>()->Owner();
        EXPECT_GT(engine::Distance(piece->Position(), place), 3);
        EXPECT_EQ(Level().Counter_GoldFromDestroyable(), gold);
        EXPECT_EQ(Player().GetHP(), FullHealth);
        EXPECT_GT(Player().GetCurrSpeed(), 90);
        WaitFor(
            "it to vanish", [&] { return !prop->Owner().IsActive(); }, 2);

        Level().OnLevelNewLoop.Raise();
        RunFor(0.5);
        EXPECT_TRUE(prop->Owner().IsActive() && !prop->WasHit());
        EXPECT_LT(engine::Distance(piece->Position(), place), 2);
        // Nothing solid is left for the car to run into before the trigger has let it go.
        for (const auto& collider : prop->Owner().GetAllInChildren<engine::Collider>()) {
            EXPECT_EQ(collider->IsEnabled(), collider->IsTrigger());
        }

        // Put 10 m in front of the moving car to be hit again in the same run. The gold counter
        // runs on across the loop, so the crates take it from 3 to 6.
        prop->Owner().SetPosition(Player().Owner().Position() + Vec3(0, 0, 10));
        WaitFor("the second hit", [&] { return prop->WasHit(); });
        EXPECT_EQ(Level().Counter_GoldFromDestroyable(), 2 * gold);
    }
}

TEST_F(HazardsSlow, APropActsOnTheCarOfEachHitAndNotWhileDisarmed) {
    BootLevel(R"({"template": "levels/kit/fences", "with": {"distance": 280}},
                 {"template": "levels/kit/oncoming", "with": {"distance": 250, "lane": 1}})");
    StartRun();
    const Ref<Destroyable> fence = Scenes::FindFirst<Destroyable>();
    const Vec3 inPlayersLane = fence->Owner().Position();
    // 3 m to the right the fence stands in the way of the rival, so the damage must go to the car
    // that hit it and leave the player alone.
    fence->Owner().SetPosition(inPlayersLane + Vec3(3, 0, 0));
    WaitFor("the rival to break it", [&] { return fence->WasHit(); });
    EXPECT_EQ(Player().GetHP(), FullHealth);

    DriveTo(260);
    fence->Restore();
    fence->Owner().SetPosition(inPlayersLane);
    // Disarm has to come after Restore, because Restore arms the fence again, as the last part of
    // this test relies on.
    fence->Disarm();
    DriveTo(290);
    EXPECT_FALSE(fence->WasHit());
    EXPECT_TRUE(fence->Owner().IsActive());

    fence->Restore();
    // 40 m on from 280 is 320, which is ahead of the car again now that it has passed 290.
    fence->Owner().SetPosition(inPlayersLane + Vec3(0, 0, 40));
    WaitFor("the player to break it", [&] { return fence->WasHit(); });
    EXPECT_EQ(Player().GetHP(), FullHealth - 5);
    // The factor 3.6 turns metres per second into km/h, so 80 is about 22.2 m/s. It is read right
    // after the hit, before the car can pick up speed again.
    EXPECT_NEAR(engine::Length(Player().GetBody()->Velocity()) * 3.6f, 80, 5);
}

TEST_F(HazardsSlow, SpecialCratesRepairTheCarAndScore) {
    BootLevel(R"({"template": "levels/kit/spikes", "with": {"distance": 100}},
                 {"template": "levels/kit/repair_crate", "with": {"distance": 150}},
                 {"template": "levels/kit/score_crates", "with": {"distance": 200}})",
              R"("rules": {"levelType": "GetScore", "loopCountMax": 1})");
    // The spikes at 100 m come before the repair crate at 150 m, since a repair shows only on a
    // damaged car.
    StartRun();
    DriveTo(130);
    EXPECT_LT(Player().GetHP(), FullHealth);
    DriveTo(210);
    EXPECT_EQ(Player().GetHP(), FullHealth);
    EXPECT_EQ(HUDManager::Instance->EnemiesIcons()->Owner().GetInChildren<UI::ScoreDisplay>()->GetScore(), 10);
}

TEST_F(HazardsSlow, ADummyFliesOffInOnePieceAndStandsUpAfterItsTrap) {
    StartWith("dummy");
    const auto dummy = Scenes::FindFirst<QNRagdoll::RagdollCtrl>();
    const Object& torso = *dummy->Owner().Find("Torso");
    const Vec3 standing = torso.Position();
    DriveTo(280);
    // The torso must have flown more than 10 m while the parts stay within 1.5 m of it, so the
    // dummy moves as one body.
    EXPECT_GT(torso.Position().z, standing.z + 10);
    for (const auto& limb : dummy->Owner().Children())
        EXPECT_LT(engine::Distance(limb->Position(), torso.Position()), 1.5f);
    EXPECT_EQ(Player().GetHP(), FullHealth);

    DriveTo(380);
    // No loop event is raised here: by 380 m the dummy has stopped being simulated and stands in
    // its old place by itself.
    EXPECT_FALSE(dummy->IsDynamic());
    EXPECT_LT(engine::Distance(torso.Position(), standing), 0.01f);
}

TEST_F(HazardsSlow, TheMarkedLanesPassBehindTheTrainAndAResetPutsItBack) {
    for (const auto& [kit, lane] : {std::pair("train", -1), {"train_from_right", 1}}) {
        SCOPED_TRACE(kit);
        StartWith(kit);
        const auto train = Scenes::FindFirst<Train>();
        const Object& tail = *train->Owner().Find("Tanker");
        const Vec3 start = tail.Position();
        // The lane depends on the side that the train comes from. The change is asked for early in
        // the run, so the car is in its lane long before 250 m.
        InputManager::Instance->AddToLine(lane);
        DriveTo(270);
        EXPECT_EQ(Player().GetHP(), FullHealth);
        EXPECT_NEAR(engine::Distance(tail.Position(), train->Owner().Find("Engine")->Position()), 16, 0.1f);

        train->Reset();
        RunFrames(1);
        EXPECT_LT(engine::Distance(tail.Position(), start), 0.5f);
    }
}

TEST_F(HazardsSlow, ATrainGoesByTheLastSegmentThatAppliesAndStopsAtTheEnd) {
    BootLevel(R"({"name": "Line", "components": {
        "RoutixSource": {"path": [[50, 0, 0], [50, 0, 200]]},
        "SpecialSegments": {"offsetRange": [{"start": 40, "end": 160, "speedDefault": 20},
                                            {"start": 100, "end": 160, "speedDefault": 30}]},
        "Train": {"routixSource": ".", "bodyParts": ["Head", "Wagon"], "engineOn": false, "end": "Stop",
                  "acceleration": 20, "deceleration": 20, "lengthOfWagon": 2}},
        "children": [{"name": "Head", "position": [50, 0, 10]}, {"name": "Wagon"},
                     {"name": "Halt", "position": [47, 2, 60],
                      "components": {"TrainLocation": {"path": "..", "fromLoop": 2, "toLoop": 3}}}]})");
    const auto train = Scenes::FindFirst<Train>();
    // The head is what the test follows along the line, which runs along z from 0 to 200 at x =
    // 50, so its z is also its distance.
    const Object& head = *train->Owner().Find("Head");
    train->SetEngine(true);
    // At 145 both segments apply and the later one in the list wins, giving 30. The samples lie
    // where the speed has settled: braking from 30 to 10 at 20 m/s² takes 1 s and 20 m, from 160
    // to 180, and the next sample is at 190.
    for (const auto& [distance, speed] : {std::pair{30.0f, 10}, {85.0f, 20}, {145.0f, 30}, {190.0f, 10}}) {
        WaitFor("the train", [&, distance = distance] { return head.Position().z > distance; });
        const float before = head.Position().z;
        RunFrames(1);
        EXPECT_NEAR((head.Position().z - before) / engine::Time::Delta(), speed, 0.6f) << distance;
    }
    // From 190 there are 10 m left, about 1 s at speed 10, so a train that did not stop would be
    // well past 200 after 3 s.
    RunFor(3);
    EXPECT_NEAR(head.Position().z, 200, 0.01f);

    const auto halt = Scenes::FindFirst<TrainLocation>();
    // Both ends of the range count, so the halt applies on laps 2 and 3 and not on 1 or 4.
    for (int lap = 1; lap <= 4; ++lap) {
        while (Level().LoopCount() < lap) Level().CountLap();
        EXPECT_EQ(halt->CheckCondition(), lap == 2 || lap == 3);
    }
    // The nearest point of the line to (47, 2, 60) is (50, 0, 60), so snapping changes x and y and
    // keeps z.
    halt->SnapToPath();
    EXPECT_LT(engine::Distance(halt->Owner().Position(), Vec3(50, 0, 60)), 0.01f);
    train->SetLocation(halt->Owner());
    // The head goes from 200 back to 46, which is 14 m short of the halt, and the wagon stands 4 m
    // behind it.
    train->MoveHeadBack();
    RunFrames(1);
    EXPECT_NEAR(head.Position().z, 46, 0.5f);
    EXPECT_NEAR(train->Owner().Find("Wagon")->Position().z, 42, 0.5f);
}

TEST_F(HazardsSlow, ABarePropCanBeStoodOnTheRoadAndGivenItsTrigger) {
    BootLevel(R"({"position": [0, 5, 70], "components": {"RBActivator": {"colliderToAdd": "None"}}})");
    const auto prop = Scenes::FindFirst<RBActivator>();
    // The prop starts 5 m above the road, out of the car's reach, so it is put on the ground and
    // given its trigger before the run starts.
    prop->SnapToGround();
    prop->AdjustTrigger();
    EXPECT_NEAR(prop->Owner().Position().y, 0, 0.05f);
    StartRun();
    DriveTo(75);
    EXPECT_TRUE(prop->WasTriggered());
}

TEST_F(HazardsSlow, ATrainWithoutPartsIsReportedAndSkipped) {
    BootLevel();
    const auto train = Object::Create("Empty")->Add<Train>();
    train->Reset();
    RunFrames(5);
    // Two errors after a Reset and five frames mean that the train does not repeat its report in
    // every frame.
    EXPECT_THAT(log.TakeErrors(),
                testing::AllOf(testing::SizeIs(2), testing::Each(testing::HasSubstr("needs a track"))));
}

TEST_F(HazardsSlow, AProjectileArcsToItsTargetEvenIfItStartsThere) {
    BootLevel(R"({"components": {"Projectile": {"speed": 10, "arcHeight": 3}}})");
    const auto projectile = Scenes::FindFirst<Projectile>();
    for (const Vec3& target : {Vec3(0, 0, 30), Vec3(0, 0, 30)}) {
        // Has to be worked out before Enable starts the flight. The second target is where the
        // first flight ended, so there is no way to go: the peak stays 0 and the projectile must
        // still finish and switch itself off.
        const float expectedPeak = projectile->Owner().Position() == target ? 0 : 3;
        projectile->Enable(target);
        float peak = 0;
        WaitFor("the landing", [&] {
            peak = std::max(peak, projectile->Owner().Position().y);
            return !projectile->IsEnabled();
        });
        EXPECT_NEAR(peak, expectedPeak, 0.01f);
        EXPECT_EQ(projectile->Owner().Position(), target);
    }
}

}  // namespace
