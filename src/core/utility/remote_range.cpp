/*
 * Holds what reading a remote value needs whatever its number type: trimming, the range check and
 * the log entries.
 */
#include "core/utility/remote_range.h"

#include "core/log.h"

namespace Halvenir::Utility {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view Blanks = " \t\r\n";
    // For blanks alone this removes everything, and npos + 1 below wraps to 0.
    text.remove_prefix(std::min(text.find_first_not_of(Blanks), text.size()));
    return text.substr(0, text.find_last_not_of(Blanks) + 1);
}

bool RemoteRange::Admits(std::string_view key, double number) const {
    // Both ends belong to the range; NaN fails the comparisons and is refused.
    if (number >= least && number <= most) return true;
    Log::ErrorFormat("The remote value {0} is {1:.7g}, which is not from {2} to {3}; it is not used.", key, number,
                     least, most);
    return false;
}

void RemoteRange::LogNoNumber(std::string_view key, std::string_view text) {
    Log::ErrorFormat("The remote value {0} is \"{1}\", which is no number; it is not used.", key, text);
}

}  // namespace Halvenir::Utility
