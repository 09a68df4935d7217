/*
 * Runs each piece of work on a thread of its own and keeps the threads in a list behind a mutex,
 * from which a later Run drops those that have finished.
 */
#include "engine/platform/background.h"

#include <atomic>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/runtime/log.h"

namespace engine {

namespace {

struct Job {
    std::atomic<bool> isFinished = false;
    std::jthread thread;
};

std::mutex mutex;
std::list<Job> jobs;

// Destroying a job joins its thread, so the list is handed out and the lock let go first; work
// that calls Run meanwhile would otherwise deadlock.
std::list<Job> TakeJobs() {
    const std::lock_guard lock(mutex);
    return std::exchange(jobs, {});
}

}  // namespace

std::stop_source Background::Run(std::function<void(const std::stop_token&)> work) {
    const std::lock_guard lock(mutex);
    jobs.remove_if([](const Job& job) { return job.isFinished.load(); });
    // A list never moves its nodes, so the thread may hold this reference while other jobs come
    // and go.
    Job& job = jobs.emplace_back();
    job.thread = std::jthread([&job, work = std::move(work)](const std::stop_token& stop) mutable {
        try {
            work(stop);
        } catch (const std::exception& error) {
            Log::Error("Background work failed: {}", error.what());
        }
        // Captures are released before the job counts as finished, so that the join in a later
        // Run, made under the lock, does not wait for their destructors.
        work = nullptr;
        job.isFinished = true;
    });
    return job.thread.get_stop_source();
}

void Background::StopAll() {
    // Work may start more work as it ends.
    for (auto running = TakeJobs(); !running.empty(); running = TakeJobs()) {
        for (Job& job : running) job.thread.request_stop();
    }
}

}  // namespace engine
