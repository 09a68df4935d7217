/*
 * Times a frame whose HUD values stay the same, and a later start to the main screen in a process
 * that has started the game before. Both make a game test fixture by hand and drive it without the
 * test runner.
 */
#include "benchmarks/allocations.h"
#include "benchmarks/registration.h"
#include "game/screens/hub/hud_manager.h"
#include "game/support/game_test.h"
#include "game/vehicles/car/vehicle.h"

namespace {

class RunningGame : public GameTest {
public:
    using GameTest::BootGame;

    /// A run that stands still with both warnings up, so that the HUD's values stay the same.
    void StopInRun() {
        BootLevel();
        StartRun();
        RunFor(2);
        engine::Time::SetScale(0);
        Player().SetHP(1);
    }

private:
    // GoogleTest leaves this pure virtual, so no object could be made without it.
    void TestBody() override {}
};

void FrameOfSteadyHud(benchmark::State& state) {
    RunningGame game;
    game.StopInRun();
    const auto runFrame = [&game] {
        HUDManager::Instance->UpdateHp();
        HUDManager::Instance->UpdateFuel(1);
        HUDManager::Instance->UpdateCollectedCounter(120);
        game.RunFrames(1);
    };
    constexpr int SettlingFrames = 120;
    // These frames end before the counter exists, so it leaves out what they allocate.
    for (int i = 0; i < SettlingFrames; ++i) runFrame();
    const AllocationCounter allocations(state);
    for (auto _ : state) runFrame();
}
GUARDED_BENCHMARK(FrameOfSteadyHud);

void LaterStartToMainScreen(benchmark::State& state) {
    RunningGame game;
    game.BootGame();
    for (auto _ : state) game.BootGame();
}
GUARDED_BENCHMARK(LaterStartToMainScreen)->Unit(benchmark::kMillisecond);

}  // namespace
