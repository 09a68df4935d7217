/*
 * Plays whole scenes of a level and checks the slow motion, cameras, sirens and clean-up around
 * them. Most tests build a level from a kit template with StartWith, start the run and then wait
 * for one condition after another, so the order of the waits is part of what is checked. The
 * static helpers turn the global time scale, the player's health and the mixer's voices into
 * yes-or-no conditions for WaitFor. The time scale is shared by slow motion, pause and camera, and
 * several tests check that none of them leaves it wrong for the others.
 */
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/content/assets.h"
#include "engine/render/renderer.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/level/level_loader.h"
#include "game/flow/traps/vehicles_manager.h"
#include "game/support/game_test.h"
#include "game/vehicles/camera/vehicle_camera_follow.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/damage/vehicle_part.h"
#include "game/vehicles/drama/slow_motion_system.h"

namespace {

using engine::Time;
using QNVehiclePhysics::VehiclePart;

class Drama : public GameTest {
protected:
    /// Starts a run towards one thing of the kit.
    void StartWith(std::string_view kit, std::string_view with = {}) {
        // The extra text is pasted straight after the distance, so it has to begin with a comma,
        // as in , "car": "@cars/police".
        BootLevel(fmt::format(R"({{"template": "levels/kit/{}", "with": {{"distance": 170{}}}}})", kit, with));
        StartRun();
    }

    static float NormalScale() { return GameManager::Instance->TimeScaleInit(); }
    // Below a quarter of the normal scale. The ramp down to that counts as neither slow nor
    // normal. A pause, at scale 0, would count as slow, so it must be lifted before a wait for
    // this.
    static bool IsSlow() { return Time::Scale() < NormalScale() / 4; }
    static bool IsNormal() { return Time::Scale() == NormalScale(); }
    static bool IsHurt() { return Player().GetHP() < Player().GetMaxHP(); }
    /// Whether a voice of the clip can be heard.
    static bool IsSounding(const std::string& clip) {
        const auto loaded = engine::Assets::Load<engine::AudioClip>("sounds/" + clip);
        return std::ranges::any_of(engine::Mixer::Current().VoicesOf(*loaded),
                                   [](const auto& voice) { return voice->playing && voice->settings.volume > 0; });
    }
};

using DramaSlow = Drama;

TEST_F(Drama, AHeadOnCrashPlaysInSlowMotionAndLeavesItsMarks) {
    StartWith("oncoming");
    const auto body = Player().Owner().Find("Body")->Get<engine::MeshRenderer>()->SharedMesh();
    // A copy of the vertices, while the mesh itself is held by reference: the crash bends that
    // mesh in place, and both are compared below.
    const std::vector<engine::Vec3> intact = body->Vertices();

    WaitFor("slow motion", IsSlow);
    // Slow motion has to begin before the impact, so the car is still unhurt here.
    EXPECT_FALSE(IsHurt());
    WaitFor("the crash", IsHurt);
    EXPECT_TRUE(IsSlow());
    EXPECT_TRUE(std::ranges::any_of(Player().PartsList(), &VehiclePart::IsDetached));
    float front = 0;
    float rear = 0;
    for (std::size_t index = 0; index < intact.size(); ++index) {
        // Sorts the vertices by the sign of z and keeps the furthest move in each half, since a
        // head-on crash should crumple the front and spare the rear.
        float& deepest = intact[index].z > 0 ? front : rear;
        deepest = std::max(deepest, engine::Distance(intact[index], body->Vertices()[index]));
    }
    EXPECT_GT(front, 0.2f);
    EXPECT_LT(rear, 0.1f);

    WaitFor("normal time", IsNormal, 3);
    EXPECT_FALSE(GameManager::Instance->ChangingCameraIsBlocked());
    RunFor(1.5);
    EXPECT_GT(Player().GetCurrSpeed(), 90);
    EXPECT_NEAR(Player().Owner().Position().x, 0, 0.5f);
}

TEST_F(Drama, ALateRivalPutsTheEndOfSlowMotionOffAndACooldownFollows) {
    BootLevel();
    StartRun();
    const GlobalConfigSO& config = *GameManager::Instance->Config();
    SlowMotionSystem& system = *Player().GetSlowMotionSystem();
    system.StartSlowMotion();
    system.StopSlowMotion(false);
    // Stops 0.1 short of the maximum, so that the second start still falls within the first slow
    // motion. Without a prolongation it would end 0.1 into the next wait, and the check for
    // slowness would fail.
    RunFor(config.SlowMotionMaxTime_collision() - 0.1);
    system.StartSlowMotion();
    RunFor(config.SlowMotionMinTime_collision() - 0.1);
    EXPECT_TRUE(IsSlow());

    WaitFor("normal time", IsNormal, 1);
    RunFrames(2);
    EXPECT_FALSE(system.CheckIf_CanStart());
    RunFor(config.SlowMotionCooldown_collision());
    EXPECT_TRUE(system.CheckIf_CanStart());
}

TEST_F(Drama, TheCrashCameraLeavesAPauseAloneAndEndsAtTheNormalScale) {
    StartWith("slow_zone");
    WaitFor("the ramp", [] { return !IsNormal(); });
    GameManager::Instance->SetPauseTime(true);
    RunFor(1);
    // The ramp was still under way when the pause began. A camera that kept writing its scale
    // would have moved it off 0 by now.
    EXPECT_EQ(Time::Scale(), 0);
    GameManager::Instance->SetPauseTime(false);
    WaitFor("slow motion", IsSlow, 3);
    WaitFor("normal time", IsNormal, 10);
    // Waits on after the return to normal, to catch a late write to the time scale.
    RunFor(0.5);
    EXPECT_TRUE(IsNormal());
}

TEST_F(Drama, ACameraZoneMovesTheCameraOnItsLapsOnly) {
    BootLevel(R"({"template": "levels/kit/camera_zone", "with": [
        {"distance": 60, "back": 14}, {"distance": 80, "back": 30, "fromLap": 2}]})");
    StartRun();
    // By now the car has passed both zones on its first lap. The second counts from lap 2, so the
    // distance must still be the first one's 14 and not 30.
    WaitFor("the car", [] { return Player().Owner().Position().z > 100; });
    EXPECT_EQ(VehicleCameraFollow::Instance->BackCamera(), 14);
}

TEST_F(Drama, APatrolCarFlashesAndWailsUntilAZoneStopsIt) {
    BootLevel(R"({"template": "levels/kit/oncoming", "with": {"distance": 170, "lane": 1, "car": "@cars/police"}},
        {"template": "levels/kit/parts/zone", "with": {"distance": 180}, "components": {
            "TriggerDriveVehicle": {"stopEngine": true},
            "TriggerVehControll": {"blockInputHorizontal": true, "blockInputVertical": true, "unblockInputVertical": true}}})");
    StartRun();
    const auto manager = Managers::VehiclesManager::Instance;
    // The patrol car is the first pooled template of this level, and its live bot is looked up by
    // it.
    const auto police = manager->GetBot(manager->PooledTemplates().at(0));
    const auto siren = police->Get<engine::AudioSource>();
    WaitFor("the siren", [&] { return siren->IsPlaying(); });
    for (const char* light : {"Accessory/Sirens/Red", "Accessory/Sirens/Blue"}) {
        const auto flare = police->Owner().Find(light)->Get<engine::Renderer>();
        WaitFor(
            light, [&] { return flare->tint.a < 0.1f; }, 1);
    }

    WaitFor("silence", [&] { return !siren->IsPlaying(); });
    EXPECT_NEAR(police->Owner().Position().z, 182, 2);
    // The zone both blocks and unblocks vertical input, and the unblocking wins: the pair reads
    // horizontal blocked, vertical free.
    WaitFor(
        "the lock", [] { return Player().GetBlockedInputs() == std::pair(true, false); }, 3);
}

TEST_F(DramaSlow, AnUnloadInSlowMotionLeavesTimeNormalAndNoDebrisOrSound) {
    for (const std::string_view kit : {"oncoming", "slow_zone"}) {
        SCOPED_TRACE(kit);
        StartWith(kit, kit == "oncoming" ? R"(, "car": "@cars/police")" : "");
        WaitFor("slow motion", IsSlow);
        if (kit == "oncoming") {
            EXPECT_TRUE(IsSounding("car/siren"));
            // Waits for the impact in this kit only, so that the unload also meets parts that have
            // already broken off.
            WaitFor("the crash", IsHurt);
        }
        // Taken before the reload. Each reference must turn empty afterwards, including those of
        // parts that no longer hang on the car.
        const auto parts = Player().PartsList();

        LevelLoader::Instance->ReloadLevel();
        AwaitLevel();
        EXPECT_TRUE(IsNormal());
        EXPECT_FALSE(GameManager::Instance->IsInSlowMotion() || GameManager::Instance->ChangingCameraIsBlocked());
        EXPECT_TRUE(std::ranges::none_of(parts, [](const auto& part) { return static_cast<bool>(part); }));
        for (const char* clip : {"car/siren", "car/engine", "car/skid", "car/scrape"})
            EXPECT_FALSE(IsSounding(clip)) << clip;
    }
}

}  // namespace
