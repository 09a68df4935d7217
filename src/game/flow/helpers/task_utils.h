#pragma once

#include <functional>

#include "engine/async/routine.h"

/// Waits that ask their question at once, and then every `sleep` milliseconds of real time. They are to be awaited, and
/// end with the coroutine that does so.
namespace TaskUtils {

inline constexpr int DefaultSleep = 50;

engine::Routine WaitUntil(std::function<bool()> predicate, int sleep = DefaultSleep);
engine::Routine WaitUntilFalse(std::function<bool()> predicate, int sleep = DefaultSleep);

}  // namespace TaskUtils
