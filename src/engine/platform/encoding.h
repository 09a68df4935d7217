#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The MD5 digest of the bytes as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

/// Standard Base64 with padding, on one line.
std::string ToBase64(std::string_view bytes);

/// The bytes that a Base64 text stands for; none when it is malformed. White space is skipped.
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace engine
