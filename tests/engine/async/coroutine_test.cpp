/*
 * Follows routines and tasks through waits, failures, cancellation and changes of time by the
 * marks they leave in one shared string. The coroutines of `Actor` append to `trace` as they run,
 * and some append once more from a `ScopeExit` when their frame is destroyed, so the string shows
 * both what ran and when it ended. Two actors on separate objects let a test end one side of a
 * wait and watch the other.
 */
#include "engine/runtime/scope_exit.h"
#include "engine/scene/component.h"
#include "engine/support/engine_test.h"

using namespace engine;

namespace {

// Shared by the tests of this group; the fixture's constructor empties it before each.
std::string trace;

struct Actor : Component {
    Routine Beat(char mark) {
        // The loop has no end of its own, so the dot marks the moment at which the engine destroys
        // the coroutine.
        const ScopeExit onEnd([] { trace += '.'; });
        for (;;) {
            trace += mark;
            co_await NextFrame();
        }
    }

    Routine Nest(Routine inner) {
        co_await inner;
        trace += "after";
    }

    Routine Do(std::function<void()> action) {
        // Waiting first lets the caller store the handle that `action` may use to stop this very
        // routine.
        co_await NextFrame();
        action();
        trace += "ran on";
        co_await NextFrame();
        trace += ", resumed";
    }

    Task<int> Twice(Task<int> source) { co_return 2 * co_await source; }

    Task<> Print(Task<int> source) {
        const ScopeExit onEnd([this] { trace += Name(); });
        const int value = co_await source;
        trace += std::to_string(value);
    }

    Task<> Count(Routine routine) { co_await routine; }

    Task<int> Fail() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }

    /// Takes failures, and must let cancellation pass.
    Task<> Guard(Task<int> source) {
        const ScopeExit onEnd([] { trace += '.'; });
        try {
            // A cancelled source skips both the handler below and " handled", leaving just the
            // dot.
            trace += std::to_string(co_await source);
        } catch (const std::exception& error) {
            trace += error.what();
        }
        trace += " handled";
    }

    template <class Delay>
    Routine After(Delay delay, char mark) {
        co_await delay;
        trace += mark;
    }
};

class Coroutines : public EngineTest {
protected:
    Coroutines() { trace.clear(); }

    Ref<Actor> actor = Object::Create("A")->Add<Actor>();
    Ref<Actor> other = Object::Create("B")->Add<Actor>();
};

TEST_F(Coroutines, DeactivationEndsRoutinesButOnlyDestructionEndsTasks) {
    actor->Start(actor->Nest(actor->Beat('r')));
    actor->Count(actor->Beat('t'));
    actor->SetEnabled(false);
    RunFrames(1);
    // Both coroutines run to their first wait as they are called, and once more in the frame.
    // Disabling the component stops neither.
    EXPECT_EQ(trace, "rtrt");

    actor->Owner().SetActive(false);
    RunFrames(1);
    EXPECT_EQ(trace, "rtrt.t");

    actor->Owner().Destroy();
    RunFrames(3);
    // `Destroy` is not immediate: the task beats once more before its dot.
    EXPECT_EQ(trace, "rtrt.tt.");
}

TEST_F(Coroutines, ARoutineThatEndsItselfRunsOnToItsNextWait) {
    RoutineHandle own;
    own = actor->Start(actor->Nest(actor->Do([&] { own.Stop(); })));
    RunFrames(3);
    // Stopping does not cut the running step short, but neither ", resumed" nor the "after" of the
    // outer routine follows.
    EXPECT_EQ(std::exchange(trace, {}), "ran on");

    actor->Start(actor->Do([&] { actor->Owner().DestroyNow(); }));
    RunFrames(3);
    EXPECT_EQ(trace, "ran on");
}

TEST_F(Coroutines, AnExceptionEndsItsChainAloneAndNamesTheObject) {
    const auto fail = [] { throw std::runtime_error("boom"); };
    actor->Start(actor->Nest(actor->Do(fail)));
    other->Start(other->Beat('b'));
    RunFrames(2);
    // One beat at the start and one in each of two frames: the failure of A leaves the routine of
    // B alone.
    EXPECT_EQ(trace, "bbb");
    ExpectError("boom (in a routine of A)");

    actor->Count(actor->Do(fail));
    RunFrames(1);
    ExpectError("boom (in a task of A)");
}

TEST_F(Coroutines, ResultsFlowInsideTheCompletingCall) {
    const TaskSource<int> source;
    other->Print(actor->Twice(source.GetTask()));
    RunFrames(2);
    source.Complete(21);
    // A second completion changes nothing. The first already ran the whole chain, 21 doubled and
    // printed, without a frame in between.
    source.Complete(1);
    EXPECT_EQ(trace, "42B");
}

TEST_F(Coroutines, WaitingForATaskThatLostItsOwnerEndsInSilence) {
    const TaskSource<int> source;
    const Task<> printing = other->Print(actor->Twice(source.GetTask()));
    actor->Owner().Destroy();
    RunFrames(1);
    // Completing after the owner of `Twice` has gone must wake nothing: the trace shows the end of
    // `Print` but no 42.
    source.Complete(21);
    EXPECT_TRUE(printing.IsDone());
    EXPECT_EQ(trace, "B");
}

TEST_F(Coroutines, AHandlerForFailuresTakesNoCancellation) {
    const Task<> failing = other->Guard(actor->Fail());
    RunFrames(2);
    EXPECT_EQ(std::exchange(trace, {}), "boom handled.");

    const TaskSource<int> source;
    const Task<> cancelled = other->Guard(actor->Twice(source.GetTask()));
    actor->Owner().Destroy();
    RunFrames(1);
    EXPECT_TRUE(cancelled.IsDone());
    EXPECT_EQ(trace, ".");

    // Outside a coroutine, the engine's containment names it as what it is.
    Contain("a check", [&] { cancelled.Result(); });
    ExpectError("The awaited task was cancelled. (in a check)");
}

TEST_F(Coroutines, GameWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
    Time::SetScale(0);
    actor->Start(actor->After(Seconds(1), 'g'));
    actor->Start(actor->After(RealSeconds(1), 'r'));
    actor->Start(actor->After(NextPhysicsStep(), 's'));
    RunFrames(59);
    EXPECT_EQ(trace, "");
    RunFrames(1);
    EXPECT_EQ(trace, "r");

    Time::SetScale(2);
    RunFrames(30);
    // At double speed 30 frames hold one game second. The physics step, which could not come at
    // scale 0, comes before it.
    EXPECT_EQ(trace, "rsg");
}

TEST_F(Coroutines, TheApplicationsPauseIsNobodysTime) {
    constexpr double Frame = 1.0 / 60;
    actor->Start(actor->After(RealSeconds(1), 'r'));
    actor->Start(actor->After(Seconds(1), 'g'));
    RunFrames(30);
    const double realNow = Time::RealNow();
    const double now = Time::Now();
    const DateTime date = Time::UtcNow();

    PauseFor(60);
    RunFrames(1);
    EXPECT_NEAR(Time::RealDelta(), Frame, 1e-6);
    EXPECT_NEAR(Time::Delta(), Frame, 1e-6);
    EXPECT_NEAR(Time::RealNow() - realNow, Frame, 1e-6);
    EXPECT_NEAR(Time::Now() - now, Frame, 1e-6);
    // The date is the world's, and goes on.
    EXPECT_GE(ToSeconds(Time::UtcNow() - date), 60);

    // With the 30 frames before the pause and the one after it this makes 59, one short of a
    // second; the pause has not counted towards either wait.
    RunFrames(28);
    EXPECT_EQ(trace, "");
    RunFrames(1);
    EXPECT_EQ(trace, "rg");
}

}  // namespace
