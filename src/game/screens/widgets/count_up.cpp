/*
 * Steps a number towards its target frame by frame and hands each value to a callback, pulsing an
 * image meanwhile.
 */
#include "game/screens/widgets/count_up.h"

#include <algorithm>

#include "engine/async/waits.h"
#include "engine/canvas/image.h"
#include "engine/math/scalar.h"

namespace {

constexpr float FullRise = 100;
constexpr float FewestFrames = 3;
constexpr float PulseHeight = 0.2f;

// Takes both arguments by value: the coroutine keeps its own copies, so the CountUp that Run was
// called on may be gone before the count ends.
engine::Routine Count(CountUp count, std::function<void(double)> show) {
    using engine::Time;
    // With a longest duration of 2, a rise of 50 takes 1 second, and one of 300 is capped at 2. If
    // the frame delta and the share are both 0, the loop is skipped and its division never
    // reached.
    const float share = count.longestDuration * static_cast<float>(count.to - count.from) / FullRise;
    const float seconds = std::min(count.longestDuration, std::max(FewestFrames * Time::Delta(), share));
    const double start = Time::RealNow();

    while (Time::RealNow() < start + seconds) {
        show(count.from + (count.to - count.from) * (Time::RealNow() - start) / seconds);
        co_await engine::NextFrame();
        // Moves between 0 and 0.2, so the image scales from 1 to 1.2 and back.
        const float swell = engine::PingPong(static_cast<float>(Time::RealNow() * seconds), PulseHeight);
        if (count.pulsed) count.pulsed->Owner().SetLocalScale(engine::Vec3(1 + swell));
    }
    if (count.pulsed) count.pulsed->Owner().SetLocalScale(engine::Vec3(1));
}

}  // namespace

engine::Routine CountUp::Run(std::function<void(double)> show) const {
    return Count(*this, std::move(show));
}
