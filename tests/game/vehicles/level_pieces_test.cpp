// The small components that a level or a car may carry, each in the real game.

#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/platform/files.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/pickups/spawn_manager.h"
#include "game/screens/windows/settings_window.h"
#include "game/support/game_test.h"
#include "game/vehicles/camera/simple_cameras.h"
#include "game/vehicles/car/body_components.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "game/vehicles/drama/slow_motion_system.h"
#include "game/vehicles/drama/vehicle_camera.h"
#include "ui/windows/ui_service.h"

namespace {

using engine::Camera;
using engine::Object;
using engine::Ref;
using engine::Scenes;
using engine::Vec3;

// The pieces under test are written into the booted level as JSON and looked up by name with
// Thing, which needs the name to exist because it dereferences the result. LevelPiecesSlow is the
// same fixture under a second name.
class LevelPieces : public GameTest {
protected:
    /// One of the things that the level was booted with.
    static Object& Thing(std::string_view path) { return *Level().Owner().Parent()->Find(path); }

    // Gives 0 when the camera looks straight at the player. Roll and distance do not change the
    // result.
    static float DegreesOffThePlayer(const Object& camera) {
        return engine::Angle(camera.Forward(), Player().Owner().Position() - camera.Position());
    }

    void DriveTo(float distance) {
        WaitFor("the car", [=] { return Player().Spline()->DistOnPath() >= distance; });
    }
};

using LevelPiecesSlow = LevelPieces;

TEST_F(LevelPieces, AHintShowsUntilTheTapThatStartsTheEngine) {
    // Written before the boot, so that the level already starts with the engine waiting for a tap.
    WriteContent("settings/global.json", R"({"startEnginOnTap": true, "showYellowIconBelow_lvl": [0.6]})");
    BootLevel(R"({"name": "Hints", "components": {"TapDetector": {"items": ["Hand"]}},
                  "children": [{"name": "Hand", "active": false}]})");
    StartRun();
    RunFor(1);
    EXPECT_TRUE(Thing("Hints/Hand").IsActive());
    EXPECT_FALSE(Player().IsDriving());

    // Two frames let the press be read and the hint react. The same tap must also start the
    // engine, or the wait for 50 m runs out.
    engine::Input::PressTouch({200, 400});
    RunFrames(2);
    EXPECT_FALSE(Thing("Hints/Hand").IsActive());
    DriveTo(50);
}

TEST_F(LevelPiecesSlow, ARammedRivalDropsCoinsThatFlyAheadForThePlayerToCollect) {
    BootLevel(R"({"template": "levels/kit/slower", "with": {"distance": 150}})");
    StartRun();
    std::size_t most = 0;
    WaitFor("the drive", [&] {
        // Coins leave the scene as they are collected, so the count is sampled all through the
        // drive and its maximum kept. A count at the end would miss them.
        most = std::max(most, Scenes::FindAll<PickUp>().size());
        return Player().Spline()->DistOnPath() > 260;
    });
    const GlobalConfigSO& config = *GameManager::Instance->Config();
    EXPECT_EQ(most, config.HeadCollParts_DropCount());
    EXPECT_EQ(Level().Counter_GoldFromPickup(), config.HeadCollParts_DropCount() * config.HeadCollMoney_Value());
}

TEST_F(LevelPieces, TheStandAloneCamerasKeepThePlayerInTheirSights) {
    BootLevel(R"({"name": "Post", "position": [12, 4, 60], "components": {"CameraLookAt": {},
                  "Camera": {}, "CameraCulling": {"cullDistances": [0, 80], "sphericalCull": true}}},
                 {"name": "Trailer", "components": {"CameraFollow": {"forward": -8, "up": 4, "right": 2}}},
                 {"name": "Dolly", "active": false, "components": {"CameraFollowPath": {"routixSourceCamera": "../CameraRail",
                  "findPlayer": true, "offsetBack": 10, "offsetUp": 5, "offsetRight": 3}}})");
    const Ref<Camera> main = Camera::Main();
    Object& dolly = Thing("Dolly");
    // On and off again with no frame between: the dolly must not take over the view later, so the
    // main camera is still enabled after 1.5 s.
    dolly.SetActive(true);
    dolly.SetActive(false);
    RunFor(1.5);
    EXPECT_TRUE(main->IsEnabled());

    dolly.SetActive(true);
    Thing("Post").Get<CameraLookAt>()->SetTargetToPlayer();
    Thing("Trailer").Get<CameraFollow>()->SetTargetToPlayer();
    RunFor(6);
    EXPECT_FALSE(main->IsEnabled());
    const Vec3 car = Player().Owner().Position();
    // The dolly keeps to its rail: 3 to the right, offsetUp 5 above a rail at height 1, and 10 m
    // behind the car. The trailer's offsets are added to the car's own position instead.
    EXPECT_LT(engine::Distance(dolly.Position(), Vec3(3, 6, car.z - 10)), 0.1f);
    EXPECT_LT(engine::Distance(Thing("Trailer").Position(), car + Vec3(2, 4, -8)), 0.1f);
    for (const char* name : {"Post", "Trailer", "Dolly"}) EXPECT_LT(DegreesOffThePlayer(Thing(name)), 1) << name;
    EXPECT_THAT(Thing("Post").Get<Camera>()->cullDistances, testing::ElementsAre(0, 80));
}

TEST_F(LevelPieces, ZonesSwitchToACameraOfTheirOwnAndBack) {
    BootLevel(R"({"name": "Away", "template": "levels/kit/camera_zone", "with": {"distance": 60},
                  "components": {"TriggerCameraStandalone": {"changeOffset": false, "changeCameraToSpecific": true}}},
                 {"template": "levels/kit/camera_zone", "with": {"distance": 120},
                  "components": {"TriggerCameraStandalone": {"changeOffset": false, "enableMainCamera": true}}})");
    // Made before the run, because the zone at 60 m switches to this camera when the car arrives.
    Thing("Away").Get<TriggerCameraStandalone>()->CreateCameraAsChild();
    // Kept from before the first switch, so that the same camera is checked while it is off and
    // after the zone at 120 m has turned it on.
    const Ref<Camera> main = Camera::Main();
    StartRun();
    DriveTo(70);
    EXPECT_TRUE(Thing("Away/Camera").IsActive());
    EXPECT_FALSE(main->IsActiveAndEnabled());
    DriveTo(130);
    EXPECT_FALSE(Thing("Away/Camera").IsActive());
    EXPECT_TRUE(main->IsActiveAndEnabled());
    EXPECT_TRUE(main->ViewFrustum().Contains(Player().Owner().Position()));
}

TEST_F(LevelPieces, ATriggerMadeInCodeSlowsTheGameBeforeARival) {
    BootLevel(R"({"template": "levels/kit/oncoming", "with": {"distance": 170}})");
    SlowMotionSystem& system = *Player().GetSlowMotionSystem();
    // DisableAll comes first, so that it does not reach the trigger made on the next line. Init
    // then gives the system its player before the run starts.
    system.DisableAll();
    system.CreateTriggerCollider();
    system.Init(&Player());
    StartRun();
    WaitFor(
        "slow motion", [&] { return system.IsInSlowMotion(); }, 10);
    // Full health shows that the slow motion began before the rival could hit the car.
    EXPECT_EQ(Player().GetHP(), Player().GetMaxHP());
}

TEST_F(LevelPieces, BodyComponentsRecordWheelsAndSetTheCenterOfMass) {
    BootLevel(R"({"name": "Cart", "components": {"Body": {"useGravity": false}, "BoxCollider": {},
                  "RigidbodyCOM": {"point": [0, -0.4, 0]}, "VelocityRotation": {},
                  "VehicleVisual": {"frontWheels": ["A"], "rearWheels": ["B", "A"]}}, "position": [0, 20, 0],
                  "children": [{"name": "A", "children": [{"name": "Tyre"}]},
                               {"name": "B", "position": [0, 0, -2], "children": [{"name": "Tyre"}]}]})");
    const auto visual = Thing("Cart").Get<QNVehiclePhysics::VehicleVisual>();
    // Positions follow the order of the list, B before A, and are relative to the cart: B gives
    // (0, 0, -2) and A the origin, although the cart stands at y = 20.
    EXPECT_THAT(visual->RearWheelsPositions(), testing::ElementsAre(Vec3(0, 0, -2), Vec3()));
    // The object that gets rotated is the tyre under the wheel, not the wheel itself.
    EXPECT_EQ(visual->FrontWheelsRotate().at(0), Thing("Cart").Find("A/Tyre"));
    EXPECT_EQ(Thing("Cart").Get<engine::Body>()->CenterOfMass(), Vec3(0, -0.4f, 0));

    const Ref<Object> shell = Object::Create("Shell", &Player().Owner());
    // The shell starts tilted by 30 degrees against the car, so less than 0.1 after five frames
    // means that the component has turned it upright.
    shell->Rotate({0, 0, 30});
    shell->Add<QNVehiclePhysics::VelocityRotation>();
    RunFrames(5);
    EXPECT_LT(engine::Angle(shell->Up(), Player().Owner().Up()), 0.1f);
}

TEST_F(LevelPieces, SceneryFollowsTheQualityAndTheSwitchForRedBlocks) {
    // The call returns an error, so false means that the file was written. It has to be there
    // before the boot for the switch to count in this level.
    ASSERT_FALSE(engine::WriteFileAtomically(DataFolder() / "remote_values.json", R"({"ENABLE_REDBLOCKS": "FALSE"})"));
    BootLevel(R"({"name": "Grass", "components": {"ChangeQualityListener": {}}},
                 {"name": "Block", "components": {"DisableRedBlock": {}}})");
    // Going back to high quality is the telling step: the grass is switched off by then and still
    // has to react to the change.
    for (const bool isHigh : {true, false, true}) {
        Core::UI()->GetWindow<UI::Windows::SettingsWindow>()->ChangeQuality(isHigh);
        RunFrames(2);
        EXPECT_EQ(Thing("Grass").IsActive(), isHigh);
    }
    RunFrames(2);
    // The switch alone does not remove the block. It is still there before the run and gone by 35
    // m.
    EXPECT_TRUE(Thing("Block").IsActive());
    StartRun();
    DriveTo(35);
    EXPECT_FALSE(Thing("Block").IsActive());
}

TEST_F(LevelPieces, APooledEffectGoesBackAfterEachUse) {
    BootLevel(R"({"name": "Puff", "active": false, "components": {"AutoReturnToPool": {"returnDelay": true}}})");
    const Ref<Object> effect = SpawnManager::Instance->GetFromPool(&Thing("Puff"), true);
    for (int use = 0; use < 2; ++use) {
        // The clock starts right after the effect is taken from the pool, and the effect must be
        // back after about 1 s. The last line of the loop takes it out again, which begins the
        // next use, and getting the same object shows that it was reused and not copied.
        const double start = engine::Time::Now();
        WaitFor(
            "its return", [&] { return !effect->IsActive(); }, 2);
        EXPECT_NEAR(engine::Time::Now() - start, 1, 0.1);
        EXPECT_EQ(SpawnManager::Instance->GetFromPool(&Thing("Puff"), true), effect);
    }
}

}  // namespace
