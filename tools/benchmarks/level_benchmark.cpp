#include <benchmark/benchmark.h>

#include "benchmarks/registration.h"
#include "game/flow/level/level_loader.h"
#include "game/support/game_test.h"

namespace {

class LoadingGame : public GameTest {
public:
    using GameTest::AwaitLevel;
    using GameTest::BootGame;

private:
    void TestBody() override {}
};

/// From the request to the main screen, with every frame under the loading window.
void LevelLoad(benchmark::State& state) {
    LoadingGame game;
    game.BootGame();
    for (auto _ : state) {
        LevelLoader::Instance->ReloadLevel();
        game.AwaitLevel();
    }
}
GUARDED_BENCHMARK(LevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace
