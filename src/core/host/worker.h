#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "core/host/semaphore.h"
#include "engine/async/routine.h"

namespace Halvenir::Worker {

/// A piece of work for a Worker. Execute calls the base, begins the work, and sooner or later calls Success or Fail.
class Task {
public:
    enum class State { Idle, Running, Succeded, Failed, Aborted };

    virtual ~Task() = default;

    State CurrentState() const { return state; }
    bool IsFinished() const { return state > State::Running; }

    virtual void Execute() { state = State::Running; }
    virtual void Abort() { state = State::Aborted; }

    /// Called when the worker takes the task out of its queue as needless.
    virtual void OnDropped() {}

    /// Asked when the task's turn comes; an invalid one is aborted.
    virtual bool IsValidTask() const { return true; }

    /// Whether this task undoes the one queued just before it, so that neither need run.
    virtual bool WouldCancel(const Task& task) const = 0;
    virtual bool IsTheSameAs(const Task& task) const = 0;

protected:
    void Success() { state = State::Succeded; }
    void Fail() { state = State::Failed; }

private:
    State state = State::Idle;
};

/// What all workers do, whatever their kind of task.
class WorkerBase : public engine::Tracked {
public:
    /// The waiting tasks, without the running one.
    const std::deque<std::shared_ptr<Task>>& Tasks() const { return tasks; }
    void ClearTasks() { tasks.clear(); }

    /// Holds the next task back; the running one finishes. Locks nest.
    void Lock() { semaphore.Raise(); }
    void Unlock();
    bool IsLocked() const { return semaphore.IsLocked(); }
    int LockDepth() const { return semaphore.Value(); }

protected:
    bool Register(std::shared_ptr<Task> task);

    std::deque<std::shared_ptr<Task>> tasks;
    std::shared_ptr<Task> currentTask;

private:
    void TryToRun();
    static engine::Routine Process(engine::Ref<WorkerBase> worker);
    void Simplify();

    Semaphore semaphore;
    bool isProcessing = false;
};

/// Runs tasks one at a time on the host. Before each it simplifies its queue: a task and the next one that would cancel
/// it both go, and of A, B, A only the last A stays.
template <class T>
class Worker : public WorkerBase {
public:
    /// Queues the task; on an idle worker it begins within this call. False when it is already queued, or when it only
    /// repeats the running task.
    bool RegisterTask(std::shared_ptr<T> task) { return Register(std::move(task)); }

    /// Removes the waiting tasks that match.
    void RemoveTask(const std::function<bool(const T&)>& predicate) {
        std::erase_if(tasks, [&](const auto& task) { return predicate(static_cast<const T&>(*task)); });
    }

    std::shared_ptr<T> CurrentTask() const { return std::static_pointer_cast<T>(currentTask); }
};

}  // namespace Halvenir::Worker
