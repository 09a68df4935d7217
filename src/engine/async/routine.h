#pragma once

#include <utility>

#include "engine/async/waits.h"

namespace engine {

/// Names a started routine. Awaiting it waits until that routine has finished or was stopped.
class RoutineHandle final : public Wait {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<Fiber> fiber) : fiber(std::move(fiber)) {}

    bool IsRunning() const { return fiber && fiber->IsRunning(); }
    /// Does nothing when the routine has ended or there is none.
    void Stop() const;

    bool IsOver() const override { return !IsRunning(); }
    bool await_ready() const { return IsOver(); }
    bool operator==(const RoutineHandle& other) const { return fiber == other.fiber; }

private:
    std::shared_ptr<Fiber> fiber;
};

/// A coroutine that does nothing until a component starts it or another coroutine awaits it. It ends when its
/// component stops it, is deactivated or is destroyed. Parameters go by value.
class [[nodiscard]] Routine {
public:
    struct promise_type : FiberPromise {
        std::coroutine_handle<> caller;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Coroutine::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_always final_suspend() noexcept;
        void return_void() const {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Routine(Routine&& other) noexcept : coroutine(std::exchange(other.coroutine, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        std::swap(coroutine, other.coroutine);
        return *this;
    }
    ~Routine() {
        if (coroutine) coroutine.destroy();
    }

    /// Hands the routine to a fiber that has not run yet. Components do this in `Start`.
    std::shared_ptr<Fiber> IntoFiber(const Tracked& owner) &&;

    // An awaited routine runs as a part of its caller: it stops with it, and its exception reaches it.
    bool await_ready() const { return !coroutine; }
    template <std::derived_from<FiberPromise> Promise>
    void await_suspend(std::coroutine_handle<Promise> caller) {
        coroutine.promise().fiber = caller.promise().fiber;
        coroutine.promise().caller = caller;
        coroutine.promise().fiber->ContinueWith(coroutine);
    }
    void await_resume() const;

private:
    using Coroutine = std::coroutine_handle<promise_type>;

    explicit Routine(Coroutine coroutine) : coroutine(coroutine) {}

    Coroutine coroutine;
};

}  // namespace engine
