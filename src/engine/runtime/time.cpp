/*
 * Turns clock readings into real and game time and deals out fixed physics steps. `BeginFrame`
 * moves game time on; `NextStep` then enters one due step per call until it answers false.
 * `BeginFrame` needs the clock that `Reset` sets, while the queries also work without one.
 */
#include "engine/runtime/time.h"

#include <utility>

#include "engine/math/scalar.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "engine/runtime/time_hold.h"

namespace engine {

namespace {

// `Time::Step` without the rounding of a float, which would add up over a run.
constexpr double ExactStep = 0.02;
// Bounds the physics steps of one frame.
constexpr float LargestScale = 100;

}  // namespace

constinit Time::State Time::state;

double Time::ClockNow() {
    return state.clock ? state.clock->Seconds() : 0;
}

DateTime Time::UtcNow() {
    return state.clock ? state.clock->UtcNow() : RealClock().UtcNow();
}

bool Time::IsVirtual() {
    return state.clock && state.clock->IsVirtual();
}

float Time::StepFraction() {
    return Clamp01(static_cast<float>((state.now - state.stepTime) / ExactStep));
}

void Time::SetScale(float scale) {
    if (std::isfinite(scale) && scale >= 0) {
        state.scale = scale;
    } else {
        Log::Error("The time scale cannot be {}.", scale);
    }
}

void Time::Reset(Clock* clock) {
    // Replaces the whole state, so the scale returns to 1 and the target frame rate to 60.
    state = {.clock = clock, .realNow = clock ? clock->Seconds() : 0};
}

void Time::BeginFrame() {
    const double realNow = state.clock->Seconds() - state.pausedSeconds;
    const double realDelta = realNow - state.realNow;
    const float scale = TimeHold::IsHeld() ? 0 : std::min(state.scale, LargestScale);
    // The cap comes before the scale: a stall of 0.5 seconds at scale 2 moves game time by 0.2,
    // while `realDelta` stays 0.5.
    const double delta = std::min(realDelta, double{LongestFrame}) * scale;
    state.realNow = realNow;
    state.realDelta = static_cast<float>(realDelta);
    state.now += delta;
    state.delta = static_cast<float>(delta);
    ++state.frameCount;
}

void Time::SetPaused(bool paused) {
    if (!state.clock || paused == state.pausedAt.has_value()) return;
    if (paused) {
        state.pausedAt = state.clock->Seconds();
    } else {
        // A pause from clock second 10 to 14 adds 4, which `BeginFrame` takes off its reading.
        state.pausedSeconds += state.clock->Seconds() - *std::exchange(state.pausedAt, std::nullopt);
    }
}

bool Time::NextStep() {
    // Multiplied from the count rather than summed, so rounding does not build up. After 2 steps
    // the next ends at 0.06.
    const double stepEnd = static_cast<double>(state.stepCount + 1) * ExactStep;
    state.inStep = stepEnd <= state.now + Tolerance;
    if (state.inStep) {
        ++state.stepCount;
        state.stepTime = stepEnd;
    }
    return state.inStep;
}

}  // namespace engine
