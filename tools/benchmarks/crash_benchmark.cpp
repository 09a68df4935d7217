#include <ctime>

#include <benchmark/benchmark.h>

#include "benchmarks/registration.h"
#include "engine/math/random.h"
#include "engine/physics/body.h"
#include "engine/render/renderer.h"
#include "game/support/game_test.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/damage/mesh_deformer.h"
#include "game/vehicles/damage/vehicle_part.h"

namespace {

/// Real seconds for thrown parts to come to rest.
constexpr double SettlingTime = 10;

/// The real game, waiting at the start of a straight road with one oncoming rival.
struct CrashLevel : GameTest {
    CrashLevel() { BootLevel(R"({"template": "levels/kit/oncoming", "with": {"distance": 170}})"); }
    void TestBody() override {}

    /// Processor seconds, of all threads.
    double TimeFrame() {
        const std::clock_t start = std::clock();
        RunFrames(1);
        return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    }

    using GameTest::Player;
    using GameTest::StartRun;
    using GameTest::WaitFor;
};

/// The dearest frame from the start of slow motion to five seconds later, each time in a newly started game. The
/// target is under 3 ms.
void WorstFrameOfACrash(benchmark::State& state) {
    for (auto _ : state) {
        CrashLevel level;
        level.StartRun();
        level.WaitFor("slow motion", [] { return engine::Time::Scale() < 1; });
        double worst = 0;
        for (int frame = 0; frame < 5 * level.framesPerSecond; ++frame) worst = std::max(worst, level.TimeFrame());
        state.SetIterationTime(worst);
    }
}
GUARDED_BENCHMARK(WorstFrameOfACrash)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

/// The target is under 0.3 ms.
void DentIn5000Vertices(benchmark::State& state) {
    CrashLevel level;
    std::vector<engine::Vec3> vertices(5000);
    for (engine::Vec3& vertex : vertices) vertex = engine::Random.OnUnitSphere();
    const auto panel = engine::Object::Create("Panel", &CrashLevel::Player().Owner());
    panel->Add<engine::MeshRenderer>()->SetMesh(std::make_shared<engine::Mesh>(vertices, std::vector<engine::Face>()));
    const auto deformer = panel->Add<QNVehiclePhysics::MeshDeformer>();

    CollisionInfo hit;
    hit.collPoint = panel->Position();
    hit.collNormal = engine::Axis::Forward;
    hit.hitForce = 0.01f;
    for (auto _ : state) deformer->OnVehicleCollision(hit);
}
GUARDED_BENCHMARK(DentIn5000Vertices)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

/// A frame with so many of the car's parts lying on the road. They should add nothing.
void FrameWithDebrisAtRest(benchmark::State& state) {
    CrashLevel level;
    const auto parts = std::span(CrashLevel::Player().PartsList()).first(state.range(0));
    for (const auto& part : parts) {
        CollisionInfo hit;
        hit.collPoint = part->Owner().Position();
        hit.damage = engine::Infinity;
        part->OnVehicleCollision(hit);
    }
    // As long with no parts as with some, so that what is still going on after the start weighs the same in both.
    level.RunFor(SettlingTime);
    const auto isResting = [](const engine::Ref<QNVehiclePhysics::VehiclePart>& part) {
        return part->Get<engine::Body>()->IsSleeping();
    };
    if (!std::ranges::all_of(parts, isResting)) return state.SkipWithError("The parts are still moving.");
    for (auto _ : state) level.RunFrames(1);
}
GUARDED_BENCHMARK(FrameWithDebrisAtRest)->Arg(0)->Arg(7)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace
