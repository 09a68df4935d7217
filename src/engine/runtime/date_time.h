#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

/// A length of time in ticks of 100 nanoseconds.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

inline double ToSeconds(TimeSpan span) {
    return std::chrono::duration<double>(span).count();
}

/// Saturates; not-a-number gives zero.
TimeSpan FromSeconds(double seconds);

/// A date and a time of day without a zone, counted from the first moment of the year 1.
struct DateTime {
    using Calendar = std::chrono::sys_time<TimeSpan>;

    /// The start of 1970.
    static constexpr TimeSpan UnixEpoch{621'355'968'000'000'000};

    TimeSpan ticks{};

    static constexpr DateTime From(Calendar time) { return {time.time_since_epoch() + UnixEpoch}; }
    constexpr Calendar ToCalendar() const { return Calendar(ticks - UnixEpoch); }

    constexpr DateTime operator+(TimeSpan span) const { return {ticks + span}; }
    constexpr DateTime operator-(TimeSpan span) const { return {ticks - span}; }
    constexpr TimeSpan operator-(DateTime earlier) const { return ticks - earlier.ticks; }
    auto operator<=>(const DateTime&) const = default;
};

}  // namespace engine
