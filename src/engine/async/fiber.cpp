/*
 * Drives coroutines through fibers. `Run` resumes a fiber's current coroutine until it reaches a
 * wait or ends; a waiting fiber is kept in the shared list `waiting`, which `ResumeAll` polls at
 * each resume point. Destroying the root frame ends a fiber, and for a task this also runs the
 * promise's destructor, which finishes the shared `TaskState` and resumes those who await it. The
 * list has no lock, so all of this has to happen on one thread.
 */
#include "engine/async/fiber.h"

#include "engine/async/task.h"
#include "engine/runtime/log.h"
#include "engine/scene/component.h"

namespace engine {

namespace {

/// Every fiber that has reached a wait, oldest first. Those that ended are dropped after the next pass.
std::vector<std::shared_ptr<Fiber>> waiting;

bool IsCancellation(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const TaskCancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

void Wait::Suspend(Fiber& fiber, std::coroutine_handle<> coroutine) const {
    fiber.wait = this;
    fiber.next = coroutine;
}

Fiber::Fiber(std::coroutine_handle<> root, const Tracked* owner) : root(root), next(root), owner(owner) {}

Fiber::~Fiber() {
    DestroyFrames();
}

void Fiber::Run() {
    // Keeps the fiber alive if the code it resumes drops the last other reference.
    const std::shared_ptr<Fiber> self = shared_from_this();
    wait = nullptr;
    executing = true;
    // A loop, so that routines calling routines do not deepen the stack.
    while (next && !wait && IsRunning()) std::exchange(next, {}).resume();
    executing = false;

    // Without a wait the root has ended; with one, the fiber may have been stopped from inside.
    // Either way its frames can go now that none of them is executing.
    if (!wait || !IsRunning()) {
        DestroyFrames();
    } else if (!std::exchange(scheduled, true)) {
        // Happens once per fiber, since `scheduled` stays set; later waits reuse the same entry.
        waiting.push_back(self);
    }
}

void Fiber::Stop() {
    stopped = true;
    // A frame must not be destroyed while its code runs, so in that case `Run` does it after the
    // coroutine suspends.
    if (!executing) DestroyFrames();
}

void Fiber::Report(const std::exception_ptr& exception) const {
    if (IsCancellation(exception)) return;
    const auto* component = dynamic_cast<const Component*>(owner.Get());
    Log::Exception(exception, component ? "a routine of " + component->Owner().Path() : "a task");
}

void Fiber::ResumeAll(ResumePoint point) {
    // The count is taken first, so fibers that join during the pass are not polled until the next
    // one. Indexes stay usable when the list grows, where iterators would not.
    for (std::size_t index = 0, count = waiting.size(); index < count; ++index) waiting[index]->Poll(point);
    std::erase_if(waiting, [](const std::shared_ptr<Fiber>& fiber) { return !fiber->root; });
}

void Fiber::StopOrphans() {
    for (std::size_t index = 0; index < waiting.size(); ++index) {
        if (!waiting[index]->IsRunning()) waiting[index]->Stop();
    }
}

void Fiber::StopAll() {
    // Ending a fiber can run destructors that start new ones, so this repeats until none is left.
    while (!waiting.empty()) {
        const auto fibers = std::exchange(waiting, {});
        // All are marked first, so that the end of one resumes no other.
        for (const auto& fiber : fibers) fiber->stopped = true;
        for (const auto& fiber : fibers) fiber->Stop();
    }
}

void Fiber::Poll(ResumePoint point) {
    if (!IsRunning()) return Stop();
    if (executing || wait->Point() != point) return;
    try {
        if (!wait->IsOver()) return;
    } catch (...) {
        Report(std::current_exception());
        return Stop();
    }
    Run();
}

void Fiber::DestroyFrames() {
    // The wait lives inside a frame that is about to be destroyed, so the pointer must not outlast
    // it.
    wait = nullptr;
    next = {};
    // Each routine's frame owns the routine that it awaits, so the root takes the whole chain along.
    if (root) std::exchange(root, {}).destroy();
}

void RoutineHandle::Stop() const {
    if (const std::shared_ptr<Fiber> keptAlive = fiber) keptAlive->Stop();
}

std::suspend_always Routine::promise_type::final_suspend() noexcept {
    if (caller) {
        // Only names the caller as next; the loop in `Run` resumes it, and `await_resume` then
        // rethrows any exception there.
        fiber->ContinueWith(caller);
    } else if (exception) {
        fiber->Report(exception);
    }
    return {};
}

std::shared_ptr<Fiber> Routine::IntoFiber(const Tracked& owner) && {
    auto fiber = MakePooled<Fiber>(coroutine, &owner);
    // Gives up the handle, so that the `Routine` does not destroy a frame that the fiber now owns.
    if (coroutine) std::exchange(coroutine, {}).promise().fiber = fiber.get();
    return fiber;
}

void Routine::await_resume() const {
    if (coroutine && coroutine.promise().exception) std::rethrow_exception(coroutine.promise().exception);
}

TaskState::~TaskState() {
    if (exception && !observed && !IsCancellation(exception)) Log::Exception(exception, "a task" + ownerPath);
}

void TaskState::Finish(std::exception_ptr failure) {
    if (std::exchange(done, true)) return;
    exception = std::move(failure);
    // `done` is set and the list emptied before anyone resumes, so a waiter that calls back into
    // this state finds it finished.
    for (const std::shared_ptr<Fiber>& waiter : std::exchange(waiters, {})) waiter->Run();
}

void TaskState::Cancel() {
    if (const std::shared_ptr<Fiber> running = fiber.lock()) {
        // Destroying the frames runs the promise's destructor, which calls `Finish` with
        // `TaskCancelled`. The other branch serves states without a living fiber, such as that of
        // a `TaskSource`.
        running->Stop();
    } else {
        Finish(std::make_exception_ptr(TaskCancelled()));
    }
}

void TaskState::RethrowFailure() {
    observed = true;
    if (exception) std::rethrow_exception(exception);
}

TaskPromiseBase::~TaskPromiseBase() {
    // A frame destroyed before its final suspend has not set `returned`, so those who wait see a
    // cancellation.
    if (state) state->Finish(returned ? exception : std::make_exception_ptr(TaskCancelled()));
}

std::suspend_always TaskPromiseBase::final_suspend() noexcept {
    returned = true;
    // The owner is a plain pointer, so it is used only while the fiber shows it to be alive. The
    // path is stored now because the log entry may come after the owner's death.
    if (exception && fiber->IsRunning()) {
        if (const auto* component = dynamic_cast<const Component*>(owner)) {
            state->ownerPath = " of " + component->Owner().Path();
        }
    }
    return {};
}

void TaskPromiseBase::Run(std::coroutine_handle<> coroutine) {
    const auto started = MakePooled<Fiber>(coroutine, owner);
    fiber = started.get();
    state->fiber = started;
    // The frame, and this promise with it, may be gone when this returns, so no member may be used
    // afterwards.
    started->Run();
}

}  // namespace engine
