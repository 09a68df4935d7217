/*
 * Consumes a command line from the front, one word at a time: a caller tries `Take` for each
 * option, reads a value right after a match, and ends in `RejectNext` when nothing matched.
 */
#include "app/arguments.h"

#include <charconv>

#include <fmt/core.h>

namespace app {

bool Arguments::Take(std::string_view option) {
    if (rest.empty() || rest.front() != option) return false;
    lastOption = rest.front();
    rest = rest.subspan(1);
    return true;
}

std::string_view Arguments::Text() {
    if (rest.empty() || *rest.front() == '\0') throw UsageError(fmt::format("{} needs a value.", lastOption));
    const std::string_view text = rest.front();
    rest = rest.subspan(1);
    return text;
}

std::int64_t Arguments::Number(std::int64_t least, std::int64_t most) {
    const std::string_view text = Text();
    std::int64_t number = 0;
    // Parsing stops at the first character that does not fit, so "12x" yields 12 but is refused
    // because `end` falls short.
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    if (error != std::errc() || end != text.end() || number < least || number > most) {
        throw UsageError(
            fmt::format("{} takes a whole number from {} to {}, not \"{}\".", lastOption, least, most, text));
    }
    return number;
}

// Needs a word to be left.
void Arguments::RejectNext() const {
    throw UsageError(fmt::format("Unknown option \"{}\".", rest.front()));
}

}  // namespace app
