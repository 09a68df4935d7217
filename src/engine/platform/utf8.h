#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Stands for a byte that is not part of a sound UTF-8 sequence.
inline constexpr char32_t ReplacementCharacter = 0xFFFD;

/// The character that begins at a position inside the text. Moves the position past it.
char32_t DecodeUtf8(std::string_view text, std::size_t& position);
std::u32string DecodeUtf8(std::string_view text);

void AppendUtf8(std::string& text, char32_t code);
std::string EncodeUtf8(std::u32string_view codes);

/// For formats that are defined on UTF-16 units.
std::u16string ToUtf16(std::string_view text);

}  // namespace engine
