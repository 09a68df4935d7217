#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/text/font.h"

namespace Halvenir::Localization::Internal {

/// A text cut into measured words, which can be wrapped at any width without being measured again.
class Paragraph {
public:
    /// The size of one way of setting the words, in the font's units.
    struct Shape {
        int lines = 0;
        /// With a blank between any two words: the width that must fit.
        int widestLine = 0;
        /// With the blanks that the text really has: the width that the next try must stay under.
        int longestLineLength = 0;
    };

    struct Style {
        const engine::Font& font;
        int size;
        engine::FontStyle fontStyle;
        /// Whether tags are left out of the measure.
        bool isRichText;
    };

    /// The text must outlive the paragraph.
    Paragraph(std::string_view text, const Style& style);

    int LongestWordLength() const { return longestWordLength; }
    /// Without a width only the text's own line breaks count.
    Shape Measure(std::optional<int> width) const;
    /// The words with single blanks and line feeds between them, still in reading order.
    std::string Compose(std::optional<int> width) const;

private:
    struct Word {
        std::string_view rawLogicalString;
        int advance = 0;
        bool isNonWhitespace = false;
        bool isNewLine = false;
        bool appendSpace = false;
    };

    void AddWord(std::string_view raw, bool appendSpace, const Style& style);
    /// Sets the words greedily, and hands each word and each line break to `emit`.
    template <class Emit>
    Shape Flow(std::optional<int> width, Emit emit) const;

    std::vector<Word> words;
    int spaceAdvance;
    int longestWordLength = 0;
};

}  // namespace Halvenir::Localization::Internal
