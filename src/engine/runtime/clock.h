#pragma once

#include "engine/runtime/date_time.h"

namespace engine {

/// The one source of game time, real time and the date.
class Clock {
public:
    virtual ~Clock() = default;

    /// Seconds since the clock was made.
    virtual double Seconds() const = 0;
    virtual DateTime UtcNow() const = 0;
    /// Returns when the next frame is due. A `frameRate` of 0 or less means no cap.
    virtual void WaitForFrame(int frameRate) = 0;
    /// True when time passes only from frame to frame, so that nothing can be measured with it.
    virtual bool IsVirtual() const = 0;
};

class RealClock final : public Clock {
public:
    double Seconds() const override;
    DateTime UtcNow() const override;
    void WaitForFrame(int frameRate) override;
    bool IsVirtual() const override { return false; }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point frameDue = start;
};

/// Moves on by one frame's time for each frame, without waiting: faster than life and exactly repeatable.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(int framesPerSecond = 60);

    double Seconds() const override { return static_cast<double>(frames) / framesPerSecond + skipped; }
    DateTime UtcNow() const override;
    void WaitForFrame(int) override { ++frames; }
    bool IsVirtual() const override { return true; }

    /// Lets time pass between two frames, as when the device sleeps.
    void Skip(double seconds) { skipped += seconds; }

private:
    int framesPerSecond;
    std::int64_t frames = 0;
    double skipped = 0;
};

}  // namespace engine
