#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace Halvenir::Utility {

/// The text without the blanks around it.
std::string_view Trim(std::string_view text);

/// A finite number such as "-3" or "1.5", read the same in every locale. A comma makes the text no number, rather than
/// a ten times larger one.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    text = Trim(text);
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    Number number{};
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    if (error != std::errc() || end != text.end() || !std::isfinite(number)) return std::nullopt;
    return number;
}

/// The numbers that a remote value may take. A remote value steers the game from outside, and one far beyond what the
/// game was made for (a time scale of 100, a negative price) would break it for every player at once.
struct RemoteRange {
    double least = 0;
    double most = 0;

    /// Whether the number lies in the range. One that does not is logged with the key, and is then not to be used.
    bool Admits(std::string_view key, double number) const;

    /// The number that the text of a remote value gives, if it is one that lies in the range. Otherwise the text is
    /// logged with the key and nothing is given, so that the value in force stays.
    template <class Number>
    std::optional<Number> Read(std::string_view key, std::string_view text) const {
        const std::optional<Number> number = ParseNumber<Number>(text);
        if (!number) {
            LogNoNumber(key, text);
            return std::nullopt;
        }
        return Admits(key, static_cast<double>(*number)) ? number : std::nullopt;
    }

private:
    static void LogNoNumber(std::string_view key, std::string_view text);
};

/// For a remote value that may be any number of its type.
inline constexpr RemoteRange AnyNumber{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()};

}  // namespace Halvenir::Utility
