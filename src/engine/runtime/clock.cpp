/*
 * Paces frames by real time, and gives a virtual clock whose date follows from its own seconds.
 */
#include "engine/runtime/clock.h"

#include <thread>

#include "engine/math/scalar.h"

namespace engine {

using std::chrono::steady_clock;

TimeSpan FromSeconds(double seconds) {
    // Rounds to the nearest tick instead of cutting the fraction off.
    return TimeSpan(ToInt<std::int64_t>(std::round(seconds * TimeSpan::period::den)));
}

double RealClock::Seconds() const {
    return std::chrono::duration<double>(steady_clock::now() - start).count();
}

DateTime RealClock::UtcNow() const {
    return DateTime::From(std::chrono::floor<TimeSpan>(std::chrono::system_clock::now()));
}

void RealClock::WaitForFrame(int frameRate) {
    // Zero or less means no cap. At 60 frames per second the beat is 16,666,666 ns.
    if (frameRate <= 0) return;
    // A late frame starts a new beat instead of being caught up with.
    frameDue = std::max(frameDue + std::chrono::nanoseconds(1'000'000'000 / frameRate), steady_clock::now());
    std::this_thread::sleep_until(frameDue);
}

VirtualClock::VirtualClock(int framesPerSecond) : framesPerSecond(std::max(framesPerSecond, 1)) {}

DateTime VirtualClock::UtcNow() const {
    using namespace std::chrono;
    // A fixed start makes equal `Seconds` give equal dates in every run.
    constexpr auto Start = sys_days(2026y / June / 1) + 12h;
    return DateTime::From(Start) + FromSeconds(Seconds());
}

}  // namespace engine
