/*
 * Converts dates and time spans to fixed text forms and back. Parsing runs through a Scanner that
 * takes pieces off the front of the remaining text, so the order of its calls is the grammar. Both
 * parse functions also reject text left over at the end. Formatting splits a value into whole days
 * and a time of day, and FormatClock writes the latter.
 */
#include "core/json/time_text.h"

#include <charconv>

#include <fmt/format.h>

namespace Halvenir::Serialization::Json {
namespace {

using namespace std::chrono;
using engine::TimeSpan;

constexpr int MaxYear = 9999;
// One day less than fits, which leaves room for a clock of up to 24 hours to be added without
// overflow.
constexpr auto MaxDays = static_cast<unsigned>(floor<days>(TimeSpan::max()).count() - 1);

/// Takes pieces off the front of a text.
struct Scanner {
    bool Skip(std::string_view piece) {
        const bool isThere = rest.starts_with(piece);
        if (isThere) rest.remove_prefix(piece.size());
        return isThere;
    }

    bool Number(unsigned& number, unsigned maximum) {
        const auto [end, error] = std::from_chars(rest.begin(), rest.end(), number);
        // The rest moves on even when the number is too large; without any digits it stays where
        // it was.
        rest = {end, rest.end()};
        return error == std::errc() && number <= maximum;
    }

    /// hh:mm[:ss[.fffffff]]
    std::optional<TimeSpan> Clock() {
        unsigned hour = 0, minute = 0, second = 0;
        if (!Number(hour, 23) || !Skip(":") || !Number(minute, 59)) return std::nullopt;
        if (Skip(":") && !Number(second, 59)) return std::nullopt;
        TimeSpan time = hours(hour) + minutes(minute) + seconds(second);
        if (!Skip(".")) return time;
        for (TimeSpan unit = seconds(1); !rest.empty() && rest[0] >= '0' && rest[0] <= '9'; rest.remove_prefix(1)) {
            // The unit shrinks tenfold with each digit: .25 adds two tenths and five hundredths,
            // 250 ms. Digits finer than a tick add nothing, as the unit has reached zero.
            time += (unit /= 10) * (rest[0] - '0');
        }
        return time;
    }

    std::optional<year_month_day> Date() {
        const std::string_view separator = rest.find('/') != rest.npos ? "/" : "-";
        // A first separator after more than two characters means that the year leads, as in
        // 2024-05-06. Otherwise the month leads, so 5/6/2024 is the 6th of May.
        const bool isYearFirst = rest.find(separator) > 2;
        unsigned y = 0, m = 0, d = 0;
        if (isYearFirst && !(Number(y, MaxYear) && Skip(separator))) return std::nullopt;
        if (!Number(m, 12) || !Skip(separator) || !Number(d, 31)) return std::nullopt;
        if (!isYearFirst && !(Skip(separator) && Number(y, MaxYear))) return std::nullopt;
        const year_month_day date{year(static_cast<int>(y)), month(m), day(d)};
        // The ranges checked so far still admit the year 0 and days such as the 30th of February.
        return y > 0 && date.ok() ? std::optional(date) : std::nullopt;
    }

    std::optional<TimeSpan> TimeOfDay() {
        constexpr hours Noon(12);
        std::optional<TimeSpan> time = Clock();
        if (!time) return std::nullopt;
        // 12:30 AM becomes 00:30 and 1:30 PM becomes 13:30, while 12:30 PM stays as it is.
        if (Skip(" AM") && *time >= Noon) *time -= Noon;
        if (Skip(" PM") && *time < Noon) *time += Noon;
        Skip(" ");
        // An offset must be a valid clock but does not shift the result: 10:00+02:00 gives 10:00.
        if (!Skip("Z") && (Skip("+") || Skip("-")) && !Clock()) return std::nullopt;
        return time;
    }

    std::string_view rest;
};

std::string FormatClock(TimeSpan timeOfDay) {
    // Expects a span from zero to less than a day; fractions of a second are left out.
    const hh_mm_ss clock(timeOfDay);
    return fmt::format("{0:02}:{1:02}:{2:02}", clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

}  // namespace

std::string FormatDateTime(engine::DateTime time) {
    // Rounds down, also for times before the epoch, so the time since midnight is not negative.
    const auto midnight = floor<days>(time.ToCalendar());
    const year_month_day date(midnight);
    return fmt::format("{0:04}-{1:02}-{2:02}T{3}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()), FormatClock(time.ToCalendar() - midnight));
}

std::optional<engine::DateTime> ParseDateTime(std::string_view text) {
    Scanner scanner{text};
    const std::optional<year_month_day> date = scanner.Date();
    // Continues where the date ended, so Date must run first. A date alone means midnight.
    const std::optional<TimeSpan> time = scanner.Skip("T") || scanner.Skip(" ") ? scanner.TimeOfDay() : TimeSpan();
    if (!date || !time || !scanner.rest.empty()) return std::nullopt;
    return engine::DateTime::From(sys_days(*date) + *time);
}

std::string FormatTimeSpan(TimeSpan span) {
    std::string text = span < TimeSpan::zero() ? "-" : "";
    // Division and remainder both go toward zero, so the parts share one sign: minus 36 hours
    // gives -1.12:00:00. Taking abs of the parts avoids the overflow that abs of the smallest span
    // would cause.
    if (const auto wholeDays = abs(duration_cast<days>(span)).count()) text += fmt::format("{0}.", wholeDays);
    text += FormatClock(abs(span % days(1)));
    if (const auto fraction = abs(span % seconds(1)).count()) text += fmt::format(".{0:07}", fraction);
    return text;
}

std::optional<TimeSpan> ParseTimeSpan(std::string_view text) {
    Scanner scanner{text};
    const int sign = scanner.Skip("-") ? -1 : 1;
    const size_t colon = text.find(':');
    const bool hasClock = colon != text.npos;

    unsigned wholeDays = 0;
    // A point before the colon ends the day count, as in 1.02:00:00; one after it starts a
    // fraction. Without a colon the number is whole days, so 3 means three days.
    if (!hasClock || text.find('.') < colon) {
        if (!scanner.Number(wholeDays, MaxDays) || (hasClock && !scanner.Skip("."))) return std::nullopt;
    }
    const std::optional<TimeSpan> time = hasClock ? scanner.Clock() : TimeSpan();
    if (!time || !scanner.rest.empty()) return std::nullopt;
    return sign * (days(wholeDays) + *time);
}

}  // namespace Halvenir::Serialization::Json
