/*
 * Measures the basic costs of the engine's runtime: raising an event, following a reference,
 * resuming and finishing coroutines, and carrying idle objects through a frame. The benchmarks
 * share one small component whose total gives handlers and coroutines something to change. Setup
 * and warm-up come before the allocation counter is made, so that only the measured loop is
 * counted.
 */
#include "benchmarks/allocations.h"
#include "benchmarks/registration.h"
#include "engine/animation/tween.h"
#include "engine/scene/component.h"
#include "engine/support/sandbox.h"

namespace {

struct Counter : engine::Component {
    void Count(int amount) { total += amount; }

    // Never finishes by itself, so all thousand routines are still waiting in every measured
    // frame.
    engine::Routine CountFrames() {
        for (;;) {
            co_await engine::NextFrame();
            ++total;
        }
    }

    engine::Routine CountOnce() {
        co_await engine::NextFrame();
        ++total;
    }

    engine::Task<> CountLater() {
        co_await engine::NextFrame();
        ++total;
    }

    std::int64_t total = 0;
};

engine::Ref<Counter> NewCounter() {
    return engine::Object::Create("Counter")->Add<Counter>();
}

// Ten frames pass first, so that work left over from creating the objects and starting their
// routines is not measured.
void RunFrames(benchmark::State& state, Sandbox& sandbox) {
    sandbox.RunFrames(10);
    const AllocationCounter allocations(state);
    for (auto _ : state) sandbox.RunFrames(1);
}

void RaiseEventWithTenHandlers(benchmark::State& state) {
    Sandbox sandbox;
    engine::Event<int> event;
    for (int index = 0; index < 10; ++index) event.Add(NewCounter().Get(), &Counter::Count);
    // Declared after the sandbox and the event, so it is destroyed before them and their teardown
    // adds nothing to the count.
    const AllocationCounter allocations(state);
    for (auto _ : state) event.Raise(1);
}
GUARDED_BENCHMARK(RaiseEventWithTenHandlers);

void FollowRef(benchmark::State& state) {
    Sandbox sandbox;
    const engine::Ref<Counter> counter = NewCounter();
    const AllocationCounter allocations(state);
    // DoNotOptimize keeps the compiler from dropping the increment or merging the iterations,
    // which would leave no reference to follow.
    for (auto _ : state) benchmark::DoNotOptimize(++counter->total);
}
GUARDED_BENCHMARK(FollowRef);

void FrameWithThousandRoutines(benchmark::State& state) {
    Sandbox sandbox;
    for (int index = 0; index < 1000; ++index) {
        const engine::Ref<Counter> counter = NewCounter();
        counter->Start(counter->CountFrames());
    }
    RunFrames(state, sandbox);
}
GUARDED_BENCHMARK(FrameWithThousandRoutines);

/// What picking up gold does: a routine, a task and a tween, each started and run to its end.
void StartAndEndCoroutines(benchmark::State& state) {
    Sandbox sandbox;
    const engine::Ref<Counter> counter = NewCounter();
    const auto once = [&] {
        counter->Start(counter->CountOnce());
        counter->CountLater();
        // At 60 frames a second a frame lasts about 16.7 ms, longer than this tween of 10 ms.
        engine::Tween::Scale(counter->Owner(), engine::Vec3(2), 0.01f);
        sandbox.RunFrames(2);
    };
    // One unmeasured round takes the allocations that only a first use makes.
    once();
    const AllocationCounter allocations(state);
    for (auto _ : state) once();
}
GUARDED_BENCHMARK(StartAndEndCoroutines);

void FrameWithIdleObjects(benchmark::State& state) {
    Sandbox sandbox;
    for (int index = 0; index < state.range(0); ++index) NewCounter();
    RunFrames(state, sandbox);
}
// The run with 0 objects is the baseline: its time taken from the other's, divided by 10,000, is
// the cost of one idle object.
GUARDED_BENCHMARK(FrameWithIdleObjects)->Arg(0)->Arg(10'000)->Repetitions(3);

}  // namespace
