#include "core/host/worker.h"

#include <algorithm>

#include "core/core.h"
#include "core/host/frame_hook_host.h"
#include "core/log.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scope_exit.h"

namespace Halvenir::Worker {

namespace {

using Queue = std::deque<std::shared_ptr<Task>>;

/// Removes the first `count` tasks of the first run of `length` whose ends match, and says whether there was one.
bool RemoveFirst(Queue& tasks, std::ptrdiff_t length, std::ptrdiff_t count,
                 bool (Task::*lastMatchesFirst)(const Task&) const) {
    for (auto first = tasks.begin(); tasks.end() - first >= length; ++first) {
        if (std::invoke(lastMatchesFirst, first[length - 1], **first)) {
            const Queue dropped(first, first + count);
            tasks.erase(first, first + count);
            for (const auto& task : dropped) task->OnDropped();
            return true;
        }
    }
    return false;
}

}  // namespace

void WorkerBase::Unlock() {
    const bool wasLocked = IsLocked();
    semaphore.Release();
    if (wasLocked) TryToRun();
}

bool WorkerBase::Register(std::shared_ptr<Task> task) {
    if (currentTask && tasks.empty() && currentTask->IsTheSameAs(*task)) return false;
    if (std::ranges::count(tasks, task) != 0) {
        Log::Error("Task already registered!");
        return false;
    }
    tasks.push_back(std::move(task));
    TryToRun();
    return true;
}

void WorkerBase::TryToRun() {
    if (IsLocked() || isProcessing) return;
    if (const auto host = Core::FrameHookHost()) host->StartRoutine(Process(this));
}

// The routine belongs to the host, so the worker may be gone after any wait or task.
engine::Routine WorkerBase::Process(engine::Ref<WorkerBase> worker) {
    worker->isProcessing = true;
    const engine::ScopeExit becomeIdle([worker] {
        if (!worker) return;
        worker->isProcessing = false;
        worker->currentTask.reset();
    });
    while (worker && !worker->tasks.empty()) {
        if (worker->IsLocked()) {
            co_await engine::NextFrame();
            continue;
        }
        worker->Simplify();
        if (worker->tasks.empty()) break;

        const std::shared_ptr<Task> task = worker->currentTask = worker->tasks.front();
        worker->tasks.pop_front();
        bool isRunning = false;
        engine::Contain("a queued task", [&] {
            if (!task->IsValidTask()) return task->Abort();
            task->Execute();
            isRunning = true;
        });
        while (worker && isRunning && !task->IsFinished()) co_await engine::NextFrame();
        if (worker) worker->currentTask.reset();
    }
}

void WorkerBase::Simplify() {
    while (RemoveFirst(tasks, 2, 2, &Task::WouldCancel)) {
    }
    // Only the earlier A goes: the B between them may be another window's, and nothing undoes it.
    while (RemoveFirst(tasks, 3, 1, &Task::IsTheSameAs)) {
    }
}

}  // namespace Halvenir::Worker
