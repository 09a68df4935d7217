#pragma once

#include <string_view>
#include <vector>

#include "engine/canvas/alignment.h"
#include "engine/canvas/text/markup.h"

namespace engine {

/// Everything but the font and the box that decides where a text's characters go.
struct TextFormat {
    int size = 48;
    FontStyle style = FontStyle::Normal;
    Alignment alignment = Alignment::Center;
    float lineSpacing = 1;
    bool wraps = true;
    /// Shrinks the text, down to `minSize`, until it fits the box with no word broken.
    bool bestFit = false;
    int minSize = 12;
    bool richText = true;
    /// Right-to-left runs were put in drawing order by the caller.
    bool isVisualOrder = false;
};

struct PlacedCharacter {
    StyledCharacter character;
    /// The pen's place on the baseline, from the box's bottom left corner.
    Vec2 pen{0};
};

struct TextLayout {
    std::vector<PlacedCharacter> characters;
    /// The widest line, and the height of all lines.
    Vec2 extent{0};
    int lineCount = 0;
    /// The format's size, or what best fit left of it.
    int fontSize = 0;
};

TextLayout LayOutText(std::string_view text, const Font& font, const TextFormat& format, Vec2 box);

}  // namespace engine
