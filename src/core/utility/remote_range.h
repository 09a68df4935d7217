#pragma once

#include <string_view>

namespace Halvenir::Utility {

/// The numbers that a remote value may take. A remote value steers the game from outside, and one far beyond what the
/// game was made for (a time scale of 100, a negative price) would break it for every player at once.
struct RemoteRange {
    double least = 0;
    double most = 0;

    /// Whether the number lies in the range. One that does not is logged with the key, and is then not to be used.
    bool Admits(std::string_view key, double number) const;
};

}  // namespace Halvenir::Utility
