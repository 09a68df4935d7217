#pragma once

#include <cstdint>
#include <optional>

#include "engine/runtime/date_time.h"

namespace engine {

class Clock;

/// The times of the running frame. Game time follows the time scale; real time does not.
class Time {
public:
    /// The game time of one physics step, whatever the time scale.
    static constexpr float Step = 0.02f;
    /// A frame that took longer counts as this long for the game, so that a stall is not simulated.
    static constexpr float LongestFrame = 0.1f;
    /// Two moments this close count as one, so that rounding does not cost a wait another frame.
    static constexpr double Tolerance = 1e-6;

    /// Game seconds that this frame covers; inside a physics step, the step.
    static float Delta() { return state.inStep ? Step : state.delta; }
    static float RealDelta() { return state.realDelta; }
    /// Game seconds since the start, at the beginning of this frame or physics step.
    static double Now() { return state.inStep ? state.stepTime : state.now; }
    /// Real seconds since the start, at the beginning of this frame. The application's pauses count for nothing, so
    /// that nothing in real time jumps when it comes back.
    static double RealNow() { return state.realNow; }
    /// Seconds on the clock since the start, read at this instant, pauses included.
    static double ClockNow();
    static DateTime UtcNow();
    static bool IsVirtual();
    static std::int64_t FrameCount() { return state.frameCount; }
    static bool IsInPhysicsStep() { return state.inStep; }
    /// How far game time has run past the last physics step, from 0 to 1.
    static float StepFraction();

    static float Scale() { return state.scale; }
    /// Takes effect with the next frame. A negative or non-finite scale is logged and ignored.
    static void SetScale(float scale);
    /// The most frames a second; 0 or less means no cap.
    static int TargetFrameRate() { return state.targetFrameRate; }
    static void SetTargetFrameRate(int frameRate) { state.targetFrameRate = frameRate; }

private:
    friend class Application;

    struct State {
        Clock* clock = nullptr;
        double now = 0;
        double realNow = 0;
        double stepTime = 0;
        /// Clock seconds that the application's ended pauses took.
        double pausedSeconds = 0;
        /// The clock when the pause under way began.
        std::optional<double> pausedAt;
        std::int64_t stepCount = 0;
        std::int64_t frameCount = 0;
        float delta = 0;
        float realDelta = 0;
        float scale = 1;
        int targetFrameRate = 60;
        bool inStep = false;
    };

    static void Reset(Clock* clock);
    static void BeginFrame();
    /// Holds real time still from a pause of the application until it resumes.
    static void SetPaused(bool paused);
    /// Enters the next physics step if one is due, else leaves the last one.
    static bool NextStep();

    static State state;
};

}  // namespace engine
