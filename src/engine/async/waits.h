#pragma once

#include <type_traits>

#include "engine/async/fiber.h"
#include "engine/runtime/time.h"

namespace engine {

/// Goes on in the next frame, after its frame hooks.
class NextFrame : public Wait {
public:
    bool IsOver() const override { return Time::FrameCount() > frame; }

private:
    std::int64_t frame = Time::FrameCount();
};

/// Waits for game time, and for at least one frame.
class Seconds final : public NextFrame {
public:
    explicit Seconds(double seconds) : end(Time::Now() + seconds) {}
    bool IsOver() const override { return NextFrame::IsOver() && Time::Now() + Time::Tolerance >= end; }

private:
    double end;
};

/// Waits for real time, and for at least one frame. It goes on while the game is stopped.
class RealSeconds final : public NextFrame {
public:
    explicit RealSeconds(double seconds) : end(Time::RealNow() + seconds) {}
    bool IsOver() const override { return NextFrame::IsOver() && Time::RealNow() + Time::Tolerance >= end; }

private:
    double end;
};

/// Goes on at the end of the next physics step.
class NextPhysicsStep final : public Wait {
public:
    bool IsOver() const override { return true; }
    ResumePoint Point() const override { return ResumePoint::PhysicsStep; }
};

/// Goes on after the drawing, before destroyed objects go.
class EndOfFrame final : public Wait {
public:
    bool IsOver() const override { return true; }
    ResumePoint Point() const override { return ResumePoint::EndOfFrame; }
};

/// Goes on at once if the condition holds, else in the first frame in which it does.
template <class Condition>
class Until final : public Wait {
    // g++ 12 destroys a lambda twice when it is written inside a `co_await` expression.
    static_assert(std::is_reference_v<Condition> || std::is_trivially_destructible_v<Condition>,
                  "Name this lambda on the line before the co_await.");

public:
    explicit Until(Condition&& condition) : condition(std::forward<Condition>(condition)) {}
    bool IsOver() const override { return static_cast<bool>(condition()); }
    bool await_ready() const { return IsOver(); }

private:
    Condition condition;
};

template <class Condition>
Until(Condition&&) -> Until<Condition>;

}  // namespace engine
