/*
 * Changes the case of text and splits it at a separator, returning new strings and leaving the
 * input alone.
 */
#include "sdk/plugins/texts.h"

#include "core/utility/text_utility.h"

namespace plugins {

using Halvenir::Utility::TextCaseFormat;
using Halvenir::Utility::TextUtility;

std::string ToUpper(std::string_view text) {
    return TextUtility::ToCase(text, TextCaseFormat::UpperCase);
}

std::string ToLower(std::string_view text) {
    return TextUtility::ToCase(text, TextCaseFormat::LowerCase);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    // Starting with one empty part gives one part more than there are separators: "a,,b" gives
    // "a", "" and "b", and empty text gives one empty part.
    std::vector<std::string> parts(1);
    for (const char character : text) {
        if (character == separator) {
            parts.emplace_back();
        } else {
            parts.back() += character;
        }
    }
    return parts;
}

}  // namespace plugins
