/*
 * Plays runs in a booted level and checks the gold they earn against the health lost and the
 * seconds driven. The expected sums are worked out from the rates in the global and the level
 * configuration, so other rates do not break the tests. Those rates can be read only once a level
 * is booted, which is why the tests boot first.
 */
#include "engine/runtime/time.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/level/level_config_so.h"
#include "game/flow/level/level_manager.h"
#include "game/support/game_test.h"
#include "game/vehicles/car/vehicle.h"

namespace {

using engine::Time;

class RunGoldTest : public GameTest {
protected:
    /// The gold of a blow of one point of health.
    static float GoldOfAPoint() {
        return GameManager::Instance->Config()->DmgToCoin() * Level().Config()->DmgToCoinLevel();
    }

    // Goes by the z coordinate, so it returns at once if the player is already past the distance.
    void DriveTo(float distance) {
        WaitFor("the player to get there", [distance] { return Player().Owner().Position().z >= distance; });
    }
};

TEST_F(RunGoldTest, AFirePitPaysForTheHealthThatTheCarHadLeft) {
    BootLevel(R"({"template": "levels/kit/fire_pit", "with": {"distance": 120, "lane": 0}})");
    StartRun();
    DriveTo(100);
    // Read 20 m short of the pit, because the pit is expected to pay for all that is left here.
    const float health = Player().GetHP();
    ASSERT_GT(health, 0);
    WaitFor("the end", [] { return Level().HasEnded(); });
    EXPECT_TRUE(Player().IsDestroyed());
    EXPECT_FLOAT_EQ(Level().Counter_collected(), health * GoldOfAPoint());
}

TEST_F(RunGoldTest, ABlowPaysForNoMoreHealthThanItTookAndNothingOnceTheRunHasEnded) {
    BootLevel();
    struct Row {
        float blow;
        bool isAfterTheEnd;
        float paid;
    };
    // In shares of the car's health.
    for (const Row& row : {Row{0.25f, false, 0.25f}, Row{6, false, 1}, Row{0.25f, true, 0}}) {
        StartRun();
        WaitFor("the run", [] { return Player().IsDriving(); });
        // With the run ended first, the blow comes too late to be paid.
        if (row.isAfterTheEnd) Level().FinishLevel_End(EndReason::NoFuel);
        const float health = Player().GetHP();
        Player().TakeDamage(row.blow * health);
        // The second row strikes with six times the health but is paid for one: with 100 points
        // left, a blow of 600 pays for 100.
        EXPECT_FLOAT_EQ(Level().Counter_collected(), row.paid * health * GoldOfAPoint()) << row.blow;
        EXPECT_EQ(Player().IsDestroyed(), row.blow >= 1);
        // The sums above count from zero, so no row may leave its gold to the next.
        Level().RestartLevel();
        AwaitLevel();
    }
}

class FuelGoldTest : public RunGoldTest, public testing::WithParamInterface<int> {
protected:
    FuelGoldTest() { framesPerSecond = GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(, FuelGoldTest, testing::Values(30, 60, 120));

TEST_P(FuelGoldTest, TheFuelGoldGoesByTheTimeDrivenWhateverTheFrameRate) {
    BootLevel();
    StartRun();
    WaitFor("the engine", [] { return Player().IsDriving(); });
    const float before = Level().Counter_GoldFuel();
    const double start = Time::RealNow();
    RunFor(6);
    const double driven = Time::RealNow() - start;
    // One share for each sixtieth of a second; the frame in which the engine started may or may not be in it.
    const float share = GameManager::Instance->Config()->FuelToCoin() * Level().Config()->FuelToCoinLevel();
    // At 30 frames a second a frame is worth two shares, at 120 half a share.
    const float frame = share * 60 / static_cast<float>(GetParam());
    // Six seconds make about 360 shares; the margin is one frame and a hundredth for rounding.
    EXPECT_NEAR(Level().Counter_GoldFuel() - before, static_cast<float>(driven) * 60 * share, frame * 1.01f);
}

TEST_F(RunGoldTest, NoFuelGoldIsPaidWhileThePauseOfAPopupHoldsTheRun) {
    BootLevel();
    StartRun();
    WaitFor("the engine", [] { return Player().IsDriving(); });
    Tap("Settings");
    WaitFor("the settings", [] { return IsShown("Settings"); });
    const float before = Level().Counter_GoldFuel();
    RunFor(5);
    EXPECT_EQ(Level().Counter_GoldFuel(), before);
    Tap("Close");
    RunFor(1);
    EXPECT_GT(Level().Counter_GoldFuel(), before);
}

}  // namespace
