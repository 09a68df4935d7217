#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/runtime/block_pool.h"
#include "engine/runtime/ref.h"

namespace engine {

class Fiber;

/// The places in a frame at which waiting coroutines go on.
enum class ResumePoint { Frame, PhysicsStep, EndOfFrame };

/// What the promises of routines and tasks share. Their frames come from the pool, since the game starts coroutines
/// all through play.
struct FiberPromise {
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }

    Fiber* fiber = nullptr;
};

/// The base of everything that a routine or a task can wait for. It lives in the waiting coroutine's frame, so waiting
/// allocates nothing.
class Wait {
public:
    /// Asked once at each resume point of the wait's kind.
    virtual bool IsOver() const = 0;
    virtual ResumePoint Point() const { return ResumePoint::Frame; }

    bool await_ready() const { return false; }
    template <std::derived_from<FiberPromise> Promise>
    void await_suspend(std::coroutine_handle<Promise> coroutine) const {
        Suspend(*coroutine.promise().fiber, coroutine);
    }
    void await_resume() const {}

protected:
    ~Wait() = default;
    void Suspend(Fiber& fiber, std::coroutine_handle<> coroutine) const;
};

/// One started routine or task, together with the routines that it is in the middle of.
class Fiber : public std::enable_shared_from_this<Fiber> {
public:
    /// Takes over the coroutine's frame. With an owner, the fiber ends when that dies.
    Fiber(std::coroutine_handle<> root, const Tracked* owner);
    ~Fiber();
    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;

    /// Runs until the next wait or the end.
    void Run();
    /// Ends the fiber: at once, or at its next wait when called from inside it.
    void Stop();
    bool IsRunning() const { return root && !stopped && (owner || owner.GetHandle().IsEmpty()); }
    /// Names the coroutine that `Run` goes on with, without a wait.
    void ContinueWith(std::coroutine_handle<> coroutine) { next = coroutine; }
    /// Logs an exception under the owner's name.
    void Report(const std::exception_ptr& exception) const;

    /// Resumes every fiber whose wait at this point is over, oldest first.
    static void ResumeAll(ResumePoint point);
    /// Ends the fibers whose owners have died.
    static void StopOrphans();
    static void StopAll();

private:
    friend class Wait;

    void Poll(ResumePoint point);
    void DestroyFrames();

    std::coroutine_handle<> root;
    std::coroutine_handle<> next;
    const Wait* wait = nullptr;
    Ref<const Tracked> owner;
    bool executing = false;
    bool stopped = false;
    bool scheduled = false;
};

}  // namespace engine
