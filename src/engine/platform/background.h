#pragma once

#include <functional>
#include <stop_token>

namespace engine {

/// Threads that nobody has to wait for: the application stops and joins those that are left when it ends.
class Background {
public:
    /// Runs the work on a new thread. Long work watches its token, which the returned source also stops.
    /// The work must not touch handles, events or objects.
    static std::stop_source Run(std::function<void(const std::stop_token&)> work);

    /// Asks all work to stop and waits until it has.
    static void StopAll();
};

}  // namespace engine
