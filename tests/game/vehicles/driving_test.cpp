/*
 * Drives the real car on a bare test road and measures speed, lane, tilt, damage, fuel and camera
 * view. Each test calls Build first, which creates the track and sets the player's car that the
 * helpers rely on; SetOff then brings it to full speed. Steer changes the target lane, and Watch
 * steps frame by frame while a check collects extremes such as the greatest tilt. Settings are
 * tuned on the track's shared rules and global objects. Limits are mostly in metres, degrees and
 * km/h, with a tolerance for the physics.
 */
#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/support/engine_test.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/level/level_config_so.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/support/test_track.h"
#include "game/support/tuning.h"
#include "game/vehicles/camera/car_camera_manager.h"
#include "game/vehicles/camera/vehicle_camera_follow.h"
#include "game/vehicles/car/input_manager.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "game/vehicles/path/routix_source.h"

namespace {

using namespace engine;
using QNVehiclePhysics::Vehicle;

/// The game's usual pace.
constexpr float NormalTimeScale = 1.5f;
constexpr float LaneWidth = 3;
/// Bends down to a radius of 60 m, over hills of up to one in seven.
constexpr auto Winding = R"([[0, 1, 0], [0, 1, 150, 0], [70, 9, 220, 90], [140, 1, 290, 0], [140, 12, 420, 0],
                             [70, 4, 490, -90], [0, 1, 560, 0], [0, 1, 900.5]])";
// Four anchors, each 90 from the centre at x 90 and z 0, closed into a loop, so the distance
// starts again with each lap.
constexpr auto Ring = R"({"anchors": [[0, 1, 0], [90, 1, 90], [180, 1, 0], [90, 1, -90]], "isClosed": true})";

class Driving : public EngineTest {
protected:
    void Build(const std::string& path = TestTrack::Straight, const std::string& segments = "[]") {
        // Built here and not in the constructor, because the path differs between tests. The
        // fixture itself is the sandbox that the track is placed in.
        track.emplace(*this, path, segments);
        car = track->player;
        Time::SetScale(NormalTimeScale);
    }

    /// Leaves the car at its full speed.
    void SetOff() {
        car->StartEngine();
        RunFor(3);
    }

    /// Calls the check after each frame, for some seconds of game time.
    template <class Check>
    void Watch(double seconds, Check check) {
        // An ASSERT inside the check only leaves the check, so the loop looks for a fatal failure
        // itself and ends early. The end is set in game time, so the time scale must be above 0 or
        // the loop would not finish.
        for (const double end = Time::Now() + seconds; Time::Now() < end && !HasFatalFailure();) {
            RunFrames(1);
            check();
        }
    }

    // The number is relative to the lane already chosen: 1 and then -1 leads back to where it
    // began.
    void Steer(int lanes) { InputManager::Instance->AddToLine(lanes); }
    float Distance() { return car->Spline()->DistOnPath(); }
    float Fuel() { return car->AttHolder()->GetFuelValue(); }

    std::optional<TestTrack> track;
    Ref<Vehicle> car;
};

class DrivingAtFrameRate : public Driving, public testing::WithParamInterface<int> {
protected:
    // The base class has already started the engine by now, so the new frame rate needs a restart,
    // and that has to come before the track is built.
    DrivingAtFrameRate() {
        framesPerSecond = GetParam();
        Restart();
    }
};

INSTANTIATE_TEST_SUITE_P(, DrivingAtFrameRate, testing::Values(30, 60, 144));

TEST_P(DrivingAtFrameRate, ALaneChangeIsQuickAndCalm) {
    Build();
    SetOff();
    for (const int step : {1, 1, -1, -1, -1}) {
        EXPECT_NEAR(car->GetCurrSpeed(), 100, 2);
        const float from = track->Offset();
        const double start = Time::Now();
        // Stays infinite if the car never covers 90 % of the lane, 2.7 m of 3, so a change that
        // fails also fails the time limit.
        double took = Infinity;
        float furthest = 0;
        float tilt = 0;
        Steer(step);
        Watch(2.5, [&] {
            // Multiplying by the step makes progress positive to either side. The largest value
            // also holds the overshoot, which may be 0.3 m at most.
            furthest = std::max(furthest, (track->Offset() - from) * static_cast<float>(step));
            tilt = std::max(tilt, TestTrack::Tilt(*car));
            if (furthest >= 0.9f * LaneWidth) took = std::min(took, Time::Now() - start);
        });
        EXPECT_LE(took, 0.8);
        EXPECT_LT(furthest, LaneWidth + 0.3f);
        EXPECT_LT(tilt, 12);
    }
}

TEST_P(DrivingAtFrameRate, WeavingThroughBendsAndHillsStaysUprightAndOnTheRoad) {
    Build(Winding);
    car->StartEngine();
    float tilt = 0;
    float stray = 0;
    // The cap of 40 turns of 1.3 s each, 52 s in all, ends the loop when the car gets stuck, and
    // the check of the distance then reports it.
    for (int turn = 0; Distance() < 800 && turn < 40; ++turn) {
        Steer(turn % 2 == 0 ? 4 : -4);
        Watch(1.3, [&] {
            tilt = std::max(tilt, TestTrack::Tilt(*car));
            stray = std::max(stray, std::abs(track->Offset()));
        });
    }
    EXPECT_GE(Distance(), 800);
    EXPECT_LT(tilt, 20);
    // 2.5 × 3 m = 7.5 m, half a lane beyond the centre of the second lane from the middle, though
    // each turn asks for four lanes.
    EXPECT_LT(stray, 2.5f * LaneWidth);
    EXPECT_EQ(car->GetHP(), car->GetMaxHP());
}

TEST_F(Driving, ItHoldsItsLaneInBends) {
    Build(Winding);
    SetOff();
    float stray = 0;
    Watch(25, [&] { stray = std::max(stray, std::abs(track->Offset())); });
    EXPECT_LT(stray, 0.8f);
    EXPECT_EQ(car->GroundName(), "Asphalt");
}

TEST_F(Driving, ASegmentSetsTheSpeedUnlessItLeavesThatToTheCar) {
    Build(TestTrack::Straight, R"([{"start": 100, "end": 400, "speedDefault": 60},
                                   {"start": 400, "end": 700, "speedDefault": -1}])");
    car->StartEngine();
    // The speed is read 10 m before the end of each segment, when the car has had time to settle.
    // The -1 leaves the choice to the car, which returns to its own 100.
    for (const auto& [distance, speed] : {std::pair{390.0f, 60}, {690.0f, 100}}) {
        ASSERT_TRUE(RunUntil([&, distance = distance] { return Distance() > distance; }));
        EXPECT_NEAR(car->GetCurrSpeed(), speed, 2);
    }
}

TEST_F(Driving, WithTheEngineOffABotFreezesAtOnceAndThePlayerAfterBraking) {
    Build();
    const Ref<Vehicle> bot = track->AddBot({60, 2}, {900, 2});
    SetOff();
    bot->StopEngine();
    car->StopEngine();
    // Checked without running a frame in between: the bot is frozen by the call itself, while the
    // player still has to roll to a stop.
    EXPECT_TRUE(bot->GetBody()->IsKinematic());
    EXPECT_FALSE(car->GetBody()->IsKinematic());
    EXPECT_TRUE(RunUntil([&] { return car->GetBody()->IsKinematic(); }, 2));
    EXPECT_LT(TestTrack::Tilt(*car), 3);
}

TEST_F(Driving, SnappingFindsTheGroundEvenInAPause) {
    Build();
    Time::SetScale(0);
    RunFrames(2);
    car->Owner().SetPosition({0, 3, 50});
    car->GetBody()->SetKinematic(false);
    // At scale 0 no simulation step could lower the car, so the call has to find the road by
    // itself, from a height of 3 down to about 0.12.
    car->SnapToGround();
    EXPECT_NEAR(car->Owner().Position().y, 0.12f, 0.02f);
    // A copy probes as the car's own wheel does.
    Vehicle::Wheel wheel = car->Wheels()[0];
    // No time passes in a pause, so anything divided by the frame's length would come out infinite
    // or undefined.
    EXPECT_TRUE(IsFinite(wheel.UpdateMe()));

    // Beside the road there is nothing to stand on. That is reported as an error, and the car ends
    // at a finite height of about -6.
    car->Owner().SetPosition({100, 0, 50});
    car->SnapToGround();
    ExpectError("no ground");
    EXPECT_NEAR(car->Owner().Position().y, -6.01f, 0.01f);
}

TEST_F(Driving, ACarFarOffTheRoadIsBroughtBack) {
    Build();
    SetOff();
    // 12 m is four lanes, well off the road. One frame is enough to notice it, and the way back
    // may take three seconds.
    car->Owner().SetPosition(car->Owner().Position() + Axis::Right * 12.0f);
    RunFrames(1);
    EXPECT_TRUE(car->Spline()->IsOutSideRoad());
    RunFor(3);
    EXPECT_FALSE(car->Spline()->IsOutSideRoad());
    EXPECT_NEAR(track->Offset(), 0, 0.3f);
    EXPECT_LT(TestTrack::Tilt(*car), 5);
}

TEST_F(Driving, AStuckCarIsPutFurtherOnExceptInSlowMotion) {
    Build();
    // The car drives against the block for several seconds, and without this the impacts would
    // cost it health.
    Tune(*track->rules, R"({"damageMultiplier": 0})");
    track->AddBlock(36, 0, "Obstacle");
    GameManager::Instance->MarkSlowMotion(true);
    car->StartEngine();
    RunFor(10);
    // In slow motion the car must stay in front of the block at 36, however long it is stuck. Once
    // the mark is removed, it has to get past 60.
    EXPECT_LT(Distance(), 36);
    GameManager::Instance->MarkSlowMotion(false);
    EXPECT_TRUE(RunUntil([&] { return Distance() > 60; }, 10));
}

TEST_F(Driving, AHeadOnCrashThrowsTheRivalAndThePlayerDrivesOn) {
    Build();
    SetOff();
    // A hatchback flips over the player, and a sedan spins aside.
    const std::tuple<const char*, float, int, float> cases[] = {
        {"cars/hatchback", 0, 55, 3},     {"cars/hatchback", 0, 90, 3}, {"cars/hatchback", -0.25f, 55, 3},
        {"cars/hatchback", 0.45f, 70, 3}, {"cars/sedan", 0.1f, 70, 1},  {"cars/sedan", -0.25f, 55, 1},
        {"cars/sedan", 0.45f, 70, 1}};
    for (const auto& [model, lane, speed, leastHeight] : cases) {
        const Ref<Vehicle> bot = track->AddBot({Distance() + 130, lane}, {0, lane},
                                               track->Variant(model, fmt::format(R"("speedDefault": {})", speed)));
        // Seven crashes follow one another on one car, and their damage must not add up.
        car->ResetHP();
        int hits = 0;
        const Subscription counting = car->OnVehicleCollision.AddUnowned([&] { ++hits; });
        ASSERT_TRUE(RunUntil([&] { return hits > 0; }, 5));
        float slowest = Infinity;
        float tilt = 0;
        float height = 0;
        Watch(3.5, [&] {
            // Watches on for 3.5 s after the first contact, so the count of hits below also shows
            // that one crash is not reported twice.
            slowest = std::min(slowest, car->GetCurrSpeed());
            tilt = std::max(tilt, TestTrack::Tilt(*car));
            height = std::max(height, bot->Owner().Position().y);
        });
        SCOPED_TRACE(fmt::format("{} in lane {} at {} km/h", model, lane, speed));
        EXPECT_EQ(hits, 1);
        EXPECT_GT(slowest, 50);
        EXPECT_LT(tilt, 12);
        EXPECT_GT(height, leastHeight);
        EXPECT_LT(bot->Owner().Position().z, car->Owner().Position().z);
        EXPECT_NEAR(car->GetCurrSpeed(), 100, 3);
        // The handler holds a reference to this round's counter, so it has to go before the
        // counter does.
        car->OnVehicleCollision.Remove(counting);
        bot->Owner().Destroy();
    }
}

TEST_F(Driving, WhatAHitCostsDependsOnWhatWasHitWithWhat) {
    Build();
    Tune(*track->rules, R"({"damageMultiplier_Obstacle": 2})");
    SetOff();
    std::vector<CollisionInfo> taken;
    car->OnVehicleCollision.AddUnowned([&](const CollisionInfo& hit) { taken.push_back(hit); });

    // Head on, force and damage are each halved for the player, and the bot takes it all.
    const Ref<Vehicle> oncoming = track->AddBot({Distance() + 120, 0}, {0, 0});
    ASSERT_TRUE(RunUntil([&] { return !taken.empty(); }));
    // The player's 100 km/h and the bot's 50 add up to 150 km/h, or 41.7 m/s. The bot loses about
    // that much health. The player, with force and damage both halved, loses a quarter, about
    // 10.4.
    const float closingSpeed = 150 / 3.6f;
    EXPECT_TRUE(taken[0].isHeadColl);
    EXPECT_NEAR(car->GetMaxHP() - car->GetHP(), closingSpeed / 4, 1.5f);
    EXPECT_NEAR(100 - oncoming->GetHP(), closingSpeed, 6);
    oncoming->Owner().Destroy();
    // Gives the player time to get back to full speed, on which the next sums depend.
    RunFor(2);

    // Ramming a tail is free.
    taken.clear();
    const Ref<Vehicle> ahead = track->AddBot({Distance() + 50, 0}, {2000, 0});
    ASSERT_TRUE(RunUntil([&] { return ahead->GetHP() < 100; }));
    EXPECT_THAT(taken, testing::IsEmpty());
    ahead->Owner().Destroy();
    RunFor(2);

    // An obstacle reaches the body, although the ram juts out further.
    car->ResetHP();
    const Ref<Object> block = track->AddBlock(Distance() + 30, 0, "Obstacle");
    ASSERT_TRUE(RunUntil([&] { return !taken.empty(); }));
    EXPECT_EQ(taken[0].lastEnemy, block);
    // The obstacle multiplier of 2 applies to the full speed: 2 × 100 / 3.6 is about 55.6. The
    // repair above makes room for that loss.
    EXPECT_NEAR(car->GetMaxHP() - car->GetHP(), 2 * 100 / 3.6f, 2);

    // A trap cannot hurt it straight after that.
    const float health = car->GetHP();
    // Comes in the same frame as the check of the crash, within the short spell after a hit in
    // which a trap costs nothing. Ten frames later the same call takes its full price, the
    // multiplier times the base damage.
    car->TakeDamage(2, block, {});
    EXPECT_EQ(car->GetHP(), health);
    RunFrames(10);
    car->TakeDamage(2, block, {});
    EXPECT_NEAR(health - car->GetHP(), 2 * track->rules->BaseDamageForDamageableObjects(), 1e-3);
}

TEST_F(Driving, SwervingIntoARivalAlongsidePushesItAwayAtNoCost) {
    Build();
    SetOff();
    const auto shove = [&](bool usesPushOut) {
        Tune(*track->global, fmt::format(R"({{"usePushOutSystem": {}}})", usesPushOut));
        const Ref<Vehicle> bot =
            track->AddBot({Distance(), 1}, {3000, 1},
                          track->Variant("cars/bot", fmt::format(R"("speedDefault": {})", car->SpeedDefault())));
        // Same place along the road, same pace and same velocity, so the bot stays alongside until
        // the player swerves into it.
        bot->GetBody()->SetVelocity(car->GetBody()->Velocity());
        Steer(1);
        float fastest = 0;
        // The road runs along z, so the x velocity is the sideways push.
        Watch(1, [&] { fastest = std::max(fastest, bot->GetBody()->Velocity().x); });
        bot->Owner().Destroy();
        // Returns to the middle lane and settles, so that the second run starts like the first and
        // the two can be compared.
        Steer(-1);
        RunFor(3);
        return fastest;
    };
    const float byContactAlone = shove(false);
    EXPECT_GT(shove(true), byContactAlone + 5);
    EXPECT_EQ(car->GetHP(), car->GetMaxHP());
    EXPECT_LT(TestTrack::Tilt(*car), 5);
}

TEST_F(Driving, DrivenByHandItSpeedsUpAndBrakesUnlessThatIsBlocked) {
    Build();
    GameManager::Instance->DriveByKeys();
    SetOff();
    const auto speedWith = [&](Key key) {
        Input::PressKey(key);
        // The inputs are read in each frame while the key is held, and six seconds let the speed
        // settle before it is taken.
        Watch(6, [&] { car->UpdateInputs(); });
        Input::ReleaseKey(key);
        return car->GetCurrSpeed();
    };
    EXPECT_NEAR(speedWith(Key::Up), car->SpeedInput(), 4);
    EXPECT_NEAR(speedWith(Key::Down), car->SpeedMin(), 6);
    // With the vertical input blocked, the key must have no effect, and the car falls back to its
    // default speed.
    car->BlockInput(false, true, false);
    EXPECT_NEAR(speedWith(Key::Up), car->SpeedDefault(), 3);
}

TEST_F(Driving, OnlyARepairRestoresHealthAndNothingRefuels) {
    Build();
    car->TakeDamage(30);
    car->AttHolder()->AddFuel(-5);
    const float fuel = Fuel();
    // A reset, even with both options on, leaves the 30 points lost. Only the repair below returns
    // them, and it does not touch the fuel.
    car->ResetAll(true, true);
    EXPECT_EQ(car->GetHP(), car->GetMaxHP() - 30);
    car->RepairAll();
    EXPECT_EQ(car->GetHP(), car->GetMaxHP());
    EXPECT_EQ(Fuel(), fuel);

    const Ref<Vehicle> bot = track->AddBot({200, 0}, {0, 0}, track->Variant("cars/bot", R"("basicHP": 150)"));
    // Far more than the bot has: health stops at 0 instead of going negative, and the end reason
    // is set. Restoring the parts revives it with 100, not with the 150 of its variant.
    bot->TakeDamage(500);
    EXPECT_EQ(bot->GetEndReason(), EndReason::BotDead);
    EXPECT_EQ(bot->GetHP(), 0);
    bot->RestoreAllParts();
    EXPECT_TRUE(bot->IsAlive());
    EXPECT_EQ(bot->GetHP(), 100);
}

TEST_F(Driving, EveryLapBurnsFuel) {
    Build(Ring);
    Tune(*track->rules, R"({"fuelLostEveryDist": 0.01})");
    SetOff();
    for (int lap = 0; lap < 2; ++lap) {
        const float before = Fuel();
        // Waiting for a distance below 50 first makes sure that the start has been crossed.
        // Without it, the second round would find the car already beyond 130 and measure nothing.
        ASSERT_TRUE(RunUntil([&] { return Distance() < 50; }));
        ASSERT_TRUE(RunUntil([&] { return Distance() > 130; }));
        // The cost is 0.01 for every 5 m. A true circle of radius 90 is about 565 m round, which
        // makes about 1.13 a lap.
        EXPECT_NEAR(before - Fuel(), track->road->Path().Length() / 5 * 0.01f, 0.06f);
    }
}

TEST_F(Driving, TimeAndChangesOfLaneCanCostFuelToo) {
    Build();
    Tune(*track->rules, R"({"timeMode": true})");
    Tune(*track->global, R"({"switchTrackCost": 1})");
    const float full = Fuel();
    // Only two of the five changes are paid for, as there are just two lanes to the right. The two
    // seconds that follow cost nothing in time mode, because the engine is still off.
    for (int swipe = 0; swipe < 5; ++swipe) Steer(1);
    RunFor(2);
    EXPECT_EQ(full - Fuel(), 2);
    SetOff();
    EXPECT_NEAR(full - Fuel(), 2.4f, 1e-3);
}

TEST_F(Driving, AFingerSwipesOnceUntilItRests) {
    Build();
    const auto width = static_cast<float>(Screen::Size().x);
    // Places in screen widths, a frame apart; the same place twice is a rest.
    const std::pair<std::vector<Vec2>, int> gestures[] = {
        {{{0.1f, 0}, {0.2f, 0}, {0.5f, 0}}, 1}, {{{-0.2f, 0.1f}}, -1}, {{{0.16f, 0}}, 0},
        {{{0.2f, 0}, {0.2f, 0}, {0.4f, 0}}, 2}, {{{0.1f, -0.15f}}, 0}, {{{0.2f, 0}, {-0.3f, 0}}, 1},
        {{{0.1f, 0}, {0.1f, 0}, {0.2f, 0}}, 0}};
    for (const auto& [places, lane] : gestures) {
        // Each expected lane counts from the middle, so the lane left by the last gesture has to
        // be cleared first.
        GameManager::OnVehicleTeleport();
        Input::PressTouch(Vec2(0.4f) * width);
        // The touch needs a frame of its own before it moves, so that the starting point is seen.
        RunFrames(1);
        for (const Vec2& place : places) {
            Input::MoveTouch((Vec2(0.4f) + place) * width);
            RunFrames(1);
        }
        Input::ReleaseTouch();
        RunFrames(2);
        EXPECT_EQ(InputManager::CurrentLane(), lane) << places.back().x;
    }
    Input::PressKey(Key::A);
    // The key is held for three frames and must still count as a single step.
    RunFrames(3);
    EXPECT_EQ(InputManager::CurrentLane(), -1);
}

class DrivingCamera : public Driving {
protected:
    // Hides the base version and adds the settings of the real content. They are assigned into the
    // existing object, so whoever already holds it sees the new values.
    void Build(const std::string& path = TestTrack::Straight) {
        Driving::Build(path);
        *track->global = *Assets::Load<GlobalConfigSO>("settings/global");
    }

    bool IsInView(const Vec3& point) const { return Camera::Main()->ViewFrustum().Contains(point); }

    bool IsCarInView() const {
        // Both lower corners at the rear and both edges of the roof at mid-length, in the car's
        // own space. If these are visible, the car counts as seen.
        return std::ranges::all_of(
            std::array{Vec3(-1, 0, -2.1f), Vec3(1, 0, -2.1f), Vec3(-1, 1.6f, 0), Vec3(1, 1.6f, 0)},
            [&](const Vec3& corner) { return IsInView(car->Owner().PointToWorld(corner)); });
    }
};

TEST_F(DrivingCamera, ItShowsTheWholeCarAndAllLanesAhead) {
    Build();
    EXPECT_TRUE(IsCarInView());
    car->StartEngine();
    // The steps are relative, so the car passes through the lanes 0, 2, 1, -1, -2 and 0. The
    // points at 7 m to either side lie beyond the centres of the outer lanes at 6 m.
    for (const int lanes : {0, 2, -1, -2, -1, 2}) {
        Steer(lanes);
        Watch(2, [&] {
            ASSERT_TRUE(IsCarInView()) << lanes;
            for (const float ahead : {25.0f, 80.0f}) {
                for (const float side : {-7.0f, 7.0f}) ASSERT_TRUE(IsInView({side, 0, Distance() + ahead})) << lanes;
            }
        });
    }
}

TEST_F(DrivingCamera, ItKeepsTheCarInViewFromTheOuterLanesOfBends) {
    Build(Winding);
    // Chosen before the engine starts, so the car takes the whole winding road in the outer lane
    // on the left.
    Steer(-2);
    car->StartEngine();
    Watch(28, [&] { ASSERT_TRUE(IsCarInView()) << Distance(); });
}

TEST_F(DrivingCamera, TheCarStandsStillInThePictureAtAnyPace) {
    Build();
    SetOff();
    for (const float scale : {NormalTimeScale, 1.08f, 0.3f}) {
        Time::SetScale(scale);
        // Lets the camera settle at the new pace first. Only a swing that remains after that
        // counts as jitter.
        RunFor(4);
        std::vector<float> heights;
        for (int frame = 0; frame < 120; ++frame) {
            RunFrames(1);
            heights.push_back(Camera::Main()->WorldToScreen(car->Owner().Position()).y);
        }
        const auto [lowest, highest] = std::ranges::minmax(heights);
        EXPECT_LT(highest - lowest, 1.5f) << scale;
    }
}

TEST_F(DrivingCamera, AfterTheSlowMotionViewItIsBackBehindTheCar) {
    Build();
    Steer(2);
    SetOff();
    const Ref<Camera> main = Camera::Main();
    CarCameraManager& cameras = *car->GetCarCameraManager();
    cameras.SetActiveSlowMotionCamera(true);
    EXPECT_FALSE(main->IsActiveAndEnabled());
    EXPECT_TRUE(cameras.SlowMotionCamera()->IsActiveAndEnabled());
    RunFor(2);
    cameras.SetActiveSlowMotionCamera(false);
    EXPECT_FALSE(cameras.SlowMotionCamera()->IsActiveAndEnabled());
    EXPECT_TRUE(IsCarInView());
    // The main camera was switched off for two seconds while the car drove on, so it must have
    // caught up and not be left where it stood.
    EXPECT_LT(engine::Distance(main->Owner().Position(), car->Owner().Position()), 20);

    // Two cameras take turns, and exactly one of them is on after each step. Index 0 is the main
    // one.
    for (const int expected : {1, 0, 1}) {
        cameras.NextCamera();
        EXPECT_EQ(cameras.CurrentIndex(), expected);
        EXPECT_EQ(main->IsActiveAndEnabled(), expected == 0);
        EXPECT_EQ(cameras.CameraList()[1]->IsActiveAndEnabled(), expected == 1);
    }
}

}  // namespace
