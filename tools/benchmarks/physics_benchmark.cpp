#include "benchmarks/allocations.h"
#include "benchmarks/registration.h"
#include "engine/physics/casts.h"
#include "engine/runtime/time.h"
#include "engine/support/physics_props.h"
#include "engine/support/sandbox.h"

namespace {

using namespace engine;

constexpr std::uint32_t RoadRows = 500;
constexpr float RoadLength = RoadRows * 4;
constexpr float Speed = 28;

/// Asks of the physics what a car does: a ray and a spring force for each wheel, in each step.
class Hovercar : public Component {
    void OnPhysicsStep() override {
        if (Owner().Position().z > RoadLength - 20) Owner().SetPosition(Owner().Position() * Vec3(1, 1, 0.01f));
        const Ref<Body> body = Get<Body>();
        for (const Vec3& wheel :
             {Vec3(-0.8f, 0, 1.3f), Vec3(0.8f, 0, 1.3f), Vec3(-0.8f, 0, -1.3f), Vec3(0.8f, 0, -1.3f)}) {
            const Vec3 pivot = Owner().PointToWorld(wheel);
            if (const auto hit = Raycast({pivot, -Axis::Up}, 1, track)) {
                body->AddForceAt(Axis::Up * ((1 - hit->distance) * 10'000 - body->VelocityAt(pivot).y * 1500), pivot);
            }
        }
    }

    const LayerMask track = LayerMask::Named({"Track"});
};

/// Five bodies of three colliders each, on a road of 2 km.
std::vector<Ref<Body>> AddTraffic() {
    AddRoad(RoadRows)->Owner().SetLayer(Layers::Index("Track"));
    std::vector<Ref<Body>> cars;
    for (int lane = -2; lane <= 2; ++lane) {
        const Ref<Body> car =
            cars.emplace_back(AddFloatingBox(Vec3(lane * 3, 0.75f, 20), {1.8f, 0.7f, 4}, {0, 0, Speed}));
        AddBox({0, 0, 2.2f}, {1, 0.5f, 0.4f}, &car->Owner());
        AddBox({0, 0.6f, -0.3f}, {1.5f, 0.5f, 2}, &car->Owner());
        car->SetMass(1000);
        car->SetUseGravity(true);
        car->Owner().Add<Hovercar>();
    }
    return cars;
}

/// Scenery and sleeping crates by turns, on both sides of the road.
void AddRestingColliders(int count) {
    AddBox({0, -1, RoadLength / 2}, {60, 1, RoadLength + 10});
    for (int index = 0; index < count; ++index) {
        const Vec3 place(index % 2 == 0 ? -11 : 11, 0,
                         RoadLength * static_cast<float>(index) / static_cast<float>(count));
        if (index % 4 < 2) {
            AddBox(place, Vec3(1));
        } else {
            AddFallingBox(place);
        }
    }
}

/// A frame of exactly one step, for a number of resting colliders.
void StepWithFiveCars(benchmark::State& state) {
    Sandbox sandbox;
    sandbox.framesPerSecond = RoundToInt(1 / Time::Step);
    sandbox.Restart();
    TypeModule("Benchmarks").Add<Hovercar>("Hovercar");
    const std::vector<Ref<Body>> cars = AddTraffic();
    AddRestingColliders(static_cast<int>(state.range(0)));
    sandbox.RunFor(3);

    const AllocationCounter allocations(state);
    for (auto _ : state) sandbox.RunFrames(1);
    if (cars[0]->Velocity().z < Speed - 1) state.SkipWithError("The cars did not keep their speed");
}
GUARDED_BENCHMARK(StepWithFiveCars)->Arg(0)->Arg(2000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

/// The costliest kind of step: a crash at full speed among loose pieces, which is cut into many slices.
void StepOfACrashAmongDebris(benchmark::State& state) {
    Sandbox sandbox;
    sandbox.framesPerSecond = RoundToInt(1 / Time::Step);
    sandbox.Restart();
    AddRoad(RoadRows);
    std::vector<Ref<Body>> debris;
    debris.reserve(12);
    for (int index = 0; index < 12; ++index) debris.push_back(AddFallingBox(Vec3(index - 6, 0.2f, 50), Vec3(0.4f)));
    const Ref<Body> cars[] = {AddFloatingBox({}, {1.8f, 0.7f, 4}), AddFloatingBox({}, {1.8f, 0.7f, 4})};
    for (auto _ : state) {
        for (const Ref<Body>& piece : debris) piece->WakeUp();
        for (const int side : {-1, 1}) {
            Body& car = *cars[side > 0];
            car.Owner().SetPose(Vec3(0, 0.75f, 20 + 2.2f * static_cast<float>(side)), Quat());
            car.SetVelocity(Vec3(0, 0, -side) * Speed);
        }
        sandbox.RunFrames(1);
    }
}
GUARDED_BENCHMARK(StepOfACrashAmongDebris)->Unit(benchmark::kMicrosecond);

}  // namespace
