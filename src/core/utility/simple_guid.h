#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Halvenir::Utility {

/// Short identifiers: base-62 numbers written with 0-9, A-Z and a-z.
class SimpleGuid {
public:
    static std::string NewGuid(std::size_t length);
    static std::string FirstGuid(std::size_t length);

    /// The successor, which grows by a digit after the last of its length. Throws when that would pass a maximum
    /// length other than 0.
    static std::string NextGuid(std::string_view guid, std::size_t maximumLength = 0);
    static std::string NextGuidOfLength(std::string_view guid, std::size_t length);
};

}  // namespace Halvenir::Utility
