#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Every callback of the data layer may be empty, and is called exactly once: within the call that took it, or later.

namespace Halvenir::Data {

using ResultCallback = std::function<void(bool hasSucceeded)>;
/// The key is that of the container or of the property that the call was about.
using KeyResultCallback = std::function<void(const std::string& key, bool hasSucceeded)>;
/// The error is empty after a success.
using SaveCallback = std::function<void(bool hasSucceeded, const std::string& error)>;
using EmptinessCallback = std::function<void(bool hasSucceeded, bool isEmpty)>;

/// Calls a callback unless it is empty.
template <class Callback, class... Args>
void Notify(const Callback& callback, const Args&... arguments) {
    if (callback) callback(arguments...);
}

/// Adapts a callback that has no use for the error.
SaveCallback WithoutError(ResultCallback callback);

/// Runs the steps from 0 to `count - 1`, each once the one before it has reported. The first failure ends the sequence.
void RunInSequence(std::size_t count, std::function<void(std::size_t index, ResultCallback next)> step,
                   ResultCallback callback);

/// Gives a function to be called `count` times, after which the callback learns whether all results were true.
ResultCallback CollectResults(std::size_t count, ResultCallback callback);

}  // namespace Halvenir::Data
