#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Halvenir::Utility {

enum class TextCaseFormat { Raw, UpperCase, LowerCase, SentenceCase, TitleCase };

/// Letter case and direction of UTF-8 display texts. A culture is a name such as "tr-TR"; the empty one is neutral.
class TextUtility {
public:
    static std::string ToCase(std::string_view text, TextCaseFormat format, std::string_view culture = {});

    /// Trims the text and begins each stretch between delimiters with a capital.
    static std::string ToSentenceCase(std::string_view text, char32_t delimiter = U'.', std::string_view culture = {});
    static std::string ToTitleCase(std::string_view text, std::string_view culture = {});

    /// A text that is not UTF-8 is reported to Exceptions and counts as left-to-right.
    static bool IsAnyCharacterRightToLeft(std::string_view text);

    /// Whether the character that begins at a byte position is right-to-left.
    static bool IsCharacterRAndAlCat(std::string_view text, std::size_t position);

    /// A hash that is the same in every run, and so fit for file names.
    static std::int32_t StableHash(std::string_view text);
};

}  // namespace Halvenir::Utility
