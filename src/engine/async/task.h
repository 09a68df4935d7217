#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/async/routine.h"

namespace engine {

/// Thrown at the `co_await` of a task that was stopped or lost its owner. Unless it is caught, the waiting coroutine
/// ends too, in silence. It is no `std::exception`, so that a handler for failures lets it pass: only a handler that
/// names it, or catches everything, takes it.
class TaskCancelled {
public:
    const char* what() const noexcept { return "The awaited task was cancelled."; }
};

/// How a task stands, shared by the task's coroutine and all who hold the task.
class TaskState {
public:
    TaskState() = default;
    TaskState(const TaskState&) = delete;
    TaskState& operator=(const TaskState&) = delete;
    /// Logs an exception that no one awaited.
    ~TaskState();

    bool IsDone() const { return done; }
    /// Ends the task, with an exception if one is given, and resumes those who wait for it. Only the first call counts.
    void Finish(std::exception_ptr failure = nullptr);
    void Cancel();
    void RethrowFailure();

private:
    template <class>
    friend class Task;
    friend struct TaskPromiseBase;

    std::weak_ptr<Fiber> fiber;
    std::vector<std::shared_ptr<Fiber>> waiters;
    std::exception_ptr exception;
    bool done = false;
    bool observed = false;
    /// For the log, when it failed.
    std::string ownerPath;
};

template <class T>
struct TaskResult : TaskState {
    std::optional<T> value;
};

template <>
struct TaskResult<void> : TaskState {};

struct TaskPromiseBase : FiberPromise {
    /// Starts the new coroutine inside a fiber of its own.
    struct Launch : std::suspend_always {
        TaskPromiseBase& promise;
        void await_suspend(std::coroutine_handle<> coroutine) const { promise.Run(coroutine); }
    };

    ~TaskPromiseBase();
    Launch initial_suspend() { return {{}, *this}; }
    std::suspend_always final_suspend() noexcept;
    void unhandled_exception() { exception = std::current_exception(); }
    void Run(std::coroutine_handle<> coroutine);

    const Tracked* owner = nullptr;
    std::shared_ptr<TaskState> state;
    std::exception_ptr exception;
    bool returned = false;
};

template <class T>
struct TaskPromise : TaskPromiseBase {
    void return_value(T value) { static_cast<TaskResult<T>&>(*state).value = std::move(value); }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    void return_void() const {}
};

/// A coroutine that starts when it is called and goes on whether or not anyone keeps or awaits it. A method of a
/// `Tracked` class belongs to that object: it survives deactivation and ends with the object's destruction. So does a
/// function whose first parameter is a `Tracked&`; any other task ends with the application. Parameters go by value.
template <class T = void>
class Task final : public Wait {
public:
    struct promise_type : TaskPromise<T> {
        promise_type() = default;
        template <class First, class... Rest>
        explicit promise_type(First& first, Rest&...) {
            if constexpr (std::derived_from<std::remove_cvref_t<First>, Tracked>) this->owner = &first;
        }

        Task get_return_object() {
            auto result = MakePooled<TaskResult<T>>();
            this->state = result;
            return Task(std::move(result));
        }
    };

    /// No task at all: it counts as done and cannot be awaited.
    Task() = default;
    explicit Task(std::shared_ptr<TaskResult<T>> result) : result(std::move(result)) {}

    bool IsDone() const { return !result || result->IsDone(); }
    void Stop() const {
        if (result) result->Cancel();
    }
    /// The value of a task that is done; throws what the task threw.
    T Result() const {
        if (!result || !result->IsDone()) throw std::logic_error("The task has no result yet.");
        result->RethrowFailure();
        if constexpr (!std::is_void_v<T>) return *result->value;
    }

    bool IsOver() const override { return IsDone(); }
    bool await_ready() const { return IsDone(); }
    template <std::derived_from<FiberPromise> Promise>
    void await_suspend(std::coroutine_handle<Promise> coroutine) const {
        Wait::await_suspend(coroutine);
        result->waiters.push_back(coroutine.promise().fiber->shared_from_this());
    }
    T await_resume() const { return Result(); }

private:
    std::shared_ptr<TaskResult<T>> result;
};

/// Turns a callback into something to await. Copies share one task; those who wait go on inside `Complete`.
template <class T = void>
class TaskSource {
public:
    Task<T> GetTask() const { return Task<T>(result); }
    bool IsDone() const { return result->IsDone(); }

    /// Only the first call counts.
    template <class... Value>
    void Complete(Value&&... value) const {
        const auto keptAlive = result;
        if (keptAlive->IsDone()) return;
        if constexpr (!std::is_void_v<T>) keptAlive->value.emplace(std::forward<Value>(value)...);
        keptAlive->Finish();
    }

private:
    std::shared_ptr<TaskResult<T>> result = MakePooled<TaskResult<T>>();
};

}  // namespace engine
