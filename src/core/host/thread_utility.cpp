/*
 * Moves work between the main thread and background threads. Callbacks from other threads wait in
 * a locked list until the main thread drains it, while the main thread runs its own at once.
 * Background methods run under a name, with their result logged.
 */
#include "core/host/thread_utility.h"

#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>

#include "core/log.h"
#include "engine/platform/background.h"

namespace Halvenir::Utility {

namespace {

// Linux limits thread names to 16 bytes with the terminator, and refuses longer ones.
constexpr std::size_t MaxThreadNameLength = 15;

// Taken during static initialization, so the thread that performs it counts as the main one.
const std::thread::id mainThreadId = std::this_thread::get_id();
bool wasDispatched = false;
/// Taken from the queue but not yet run. A callback that drains the queue itself, to finish saves, runs these too.
std::deque<std::function<void()>> dueCallbacks;

// Guards `awaitingCallbacks` only; `dueCallbacks` is used without a lock and belongs to the main
// thread.
std::mutex queueMutex;
std::vector<std::function<void()>> awaitingCallbacks;

std::vector<std::function<void()>> TakeAwaitingCallbacks() {
    const std::lock_guard lock(queueMutex);
    // Taking the whole list keeps the lock short, and callbacks run without it, so they can queue
    // more work without a deadlock.
    return std::exchange(awaitingCallbacks, {});
}

std::string_view RunForResult(const std::function<void()>& method) {
    try {
        method();
        return "Success";
    } catch (const std::exception& error) {
        const auto* unfulfilled = dynamic_cast<const std::future_error*>(&error);
        // A future whose promise was dropped unfulfilled counts as cancelled, not as an error.
        if (unfulfilled && unfulfilled->code() == std::future_errc::broken_promise) return "Async task cancelled.";
        Log::ErrorFormat("Exception while executing thread:\n{0}", error.what());
        return "Unexpected error";
    }
}

}  // namespace

bool ThreadUtility::IsMainThread() {
    return std::this_thread::get_id() == mainThreadId;
}

void ThreadUtility::ExecuteOnMainThread(std::function<void()> callback) {
    if (!callback) return;
    if (!IsMainThread()) {
        const std::lock_guard lock(queueMutex);
        awaitingCallbacks.push_back(std::move(callback));
        return;
    }
    if (!wasDispatched) {
        Log::Warning(
            "The main thread dispatcher method was never called. Make sure that the method "
            "ThreadUtility.InvokeAwaitingCallbacks is invoked, or that FrameHookHost service is installed for Engine.");
    }
    // Runs ahead of anything still queued, and its exceptions reach the caller, unlike those of
    // queued callbacks.
    callback();
}

void ThreadUtility::InvokeAwaitingCallbacks() {
    wasDispatched = true;
    std::ranges::move(TakeAwaitingCallbacks(), std::back_inserter(dueCallbacks));
    while (!dueCallbacks.empty()) {
        const std::function<void()> callback = std::move(dueCallbacks.front());
        // Removed before it runs, so that a nested drain does not run it again.
        dueCallbacks.pop_front();
        try {
            callback();
        } catch (const std::exception& error) {
            Log::ErrorFormat("Exception in a callback queued for the main thread: {0}", error.what());
        }
    }
}

void ThreadUtility::DiscardAwaitingCallbacks() {
    TakeAwaitingCallbacks();
    dueCallbacks.clear();
}

void ThreadUtility::RunMethodInThread(std::string name, std::function<void()> targetMethod,
                                      std::function<void()> callback) {
    engine::Background::Run([name = std::move(name), method = std::move(targetMethod),
                             callback = std::move(callback)](const std::stop_token&) {
        if (!method) {
            Log::Error("Target method passed to the thread is null");
            return;
        }
        pthread_setname_np(pthread_self(), name.substr(0, MaxThreadNameLength).c_str());
        Log::InfoFormat("[Thread / {0}] Started", name);
        Log::InfoFormat("[Thread / {0}] Result: {1}", name, RunForResult(method));
        // Comes on the background thread, and also after the method has failed.
        if (callback) callback();
    });
}

void ThreadUtility::RunMethodInThreadAsync(std::string name, std::function<std::future<void>()> targetMethod,
                                           std::function<void()> callback) {
    std::function<void()> runAndWait;
    // A null method leaves the wrapper empty, so that the null check in `RunMethodInThread` still
    // catches it. `get` blocks the background thread until the work is done and rethrows its
    // exception there.
    if (targetMethod) runAndWait = [method = std::move(targetMethod)] { method().get(); };
    RunMethodInThread(std::move(name), std::move(runAndWait), std::move(callback));
}

}  // namespace Halvenir::Utility
