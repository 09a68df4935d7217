#include "core/utility/performance.h"

#include <chrono>
#include <map>

#include "core/log.h"

namespace Halvenir::Diagnostics {

namespace {

// Not the engine's clock, which stands still within a frame.
using Clock = std::chrono::steady_clock;

constexpr float FrameSeconds = 1.0f / 60.0f;

std::map<std::string, Clock::time_point> startTimes;

}  // namespace

void Performance::StartExecution(const std::string& key) {
    if (!startTimes.emplace(key, Clock::now()).second) {
        Log::InfoFormat("The key {0} already is measured. ignoring", key);
    }
}

void Performance::EndExecution(const std::string& key) {
    const auto start = startTimes.extract(key);
    if (!start) {
        Log::InfoFormat("The key {0} already not being currently measured. ignoring", key);
        return;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start.mapped()).count();
    Log::InfoFormat("Execution of {0} ended. Measured time: {1}. Approx: {2} 60FPS frames", key, seconds,
                    seconds / FrameSeconds);
}

}  // namespace Halvenir::Diagnostics
