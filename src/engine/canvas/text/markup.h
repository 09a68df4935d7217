#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/canvas/text/font.h"
#include "engine/math/color.h"

namespace engine {

/// A character with what the tags around it ask for.
struct StyledCharacter {
    char32_t code = 0;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    /// Without one the character has the text's own colour.
    std::optional<Color> color = std::nullopt;
    /// The index of the inline picture that stands here in place of a character.
    std::optional<int> sprite = std::nullopt;
};

inline constexpr int LargestFontSize = 1000;

/// Applies the tags <b>, <color=#rrggbb>, <size=40> and <sprite=0>. Anything else stays in the text as it stands.
std::vector<StyledCharacter> ParseMarkup(std::string_view text, int size, FontStyle style);

/// Gives every character the same look, tags included.
std::vector<StyledCharacter> ParsePlainText(std::string_view text, int size, FontStyle style);

}  // namespace engine
