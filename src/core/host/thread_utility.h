#pragma once

#include <functional>
#include <future>
#include <string>

namespace Halvenir::Utility {

/// Starts worker threads, and carries their results back to the main thread.
class ThreadUtility {
public:
    static bool IsMainThread();

    /// Calls at once on the main thread. From any other, queues the call for the host's next frame.
    static void ExecuteOnMainThread(std::function<void()> callback);

    /// Runs what has been queued so far, in order. A callback that throws is logged and the rest still run.
    static void InvokeAwaitingCallbacks();

    /// Drops what has been queued, for when the program ends.
    static void DiscardAwaitingCallbacks();

    /// Runs the method on a new thread of that name, logs how it ended, and calls back *on that thread*.
    /// The application waits for the thread when it ends.
    static void RunMethodInThread(std::string name, std::function<void()> targetMethod,
                                  std::function<void()> callback = {});

    /// The same for a method whose work goes on after it has returned. A broken promise counts as a cancellation.
    static void RunMethodInThreadAsync(std::string name, std::function<std::future<void>()> targetMethod,
                                       std::function<void()> callback = {});
};

}  // namespace Halvenir::Utility
