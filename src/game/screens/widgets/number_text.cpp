/*
 * Turns numbers into text for labels.
 */
#include "game/screens/widgets/number_text.h"

#include <fmt/format.h>

#include "engine/math/scalar.h"

std::string NumberText::Grouped(double value) {
    const auto whole = engine::ToInt<std::int64_t>(std::round(value));
    std::string text = fmt::to_string(whole);
    const int firstDigit = whole < 0 ? 1 : 0;
    // Works from the right, so earlier places stay valid: "-1234567" becomes "-1234,567", then
    // "-1,234,567". The sign never gets a comma after it.
    for (auto place = std::ssize(text) - 3; place > firstDigit; place -= 3) text.insert(place, ",");
    return text;
}

std::string NumberText::Clock(float seconds) {
    const int whole = engine::ToInt(std::abs(seconds));
    // Days are dropped: 90061 seconds give "01:01:01".
    return fmt::format("{:02}:{:02}:{:02}", whole / 3600 % 24, whole / 60 % 60, whole % 60);
}
