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

    /// A word that a wrapping sets, with its place on its line of the text as it stands.
    struct Placement {
        int advance;
        int start;
        int end;
        /// The advances of the words before it on that line.
        int advanceBefore;
        /// The first word from here on that line whose advance is not 0, or the line's end.
        std::size_t firstVisible;
    };

    void AddWord(std::string_view raw, bool appendSpace, const Style& style);
    void PlaceWords();
    /// Sets the words greedily, and hands each word and each line break to `emit`.
    template <class Emit>
    Shape Flow(std::optional<int> width, Emit emit) const;
    /// The same shape as `Flow` gives at that width, found a line at a time: the search for the best wrapping tries
    /// hundreds of widths.
    Shape Wrap(int width) const;

    std::vector<Word> words;
    std::vector<Placement> placements;
    /// Where each of the text's own lines ends in `placements`.
    std::vector<std::size_t> lineEnds;
    int spaceAdvance;
    int longestWordLength = 0;
};

}  // namespace Halvenir::Localization::Internal
