/*
 * Cuts a text into words, measures each of them once and then works out line breaks for any width
 * from those numbers. The constructor fills the words and, from them, the placements, which hold
 * running positions along each of the text's own lines. Measure uses the placements to find a
 * wrapping's size quickly, while Compose walks the words to build the string. Both paths must
 * break lines at the same words, or the text drawn would differ from the one measured.
 */
#include "ui/localization/paragraph.h"

#include <algorithm>

#include "core/utility/text_utility.h"
#include "engine/canvas/text/bidi.h"
#include "engine/platform/utf8.h"
#include "ui/localization/localization.h"

namespace Halvenir::Localization::Internal {

namespace {

/// These end a word and stay with it: the ideographic commas and full stop.
constexpr std::u32string_view InclusiveWordSplitChars = U"\uFF0C\u3002\u3001";
// Blank, form feed, line feed and carriage return are not listed, because the constructor cuts at
// them and they never become part of a word.
constexpr std::u32string_view OtherWhiteSpace = U"\t\v\u0085\u00A0\u1680\u2028\u2029\u202F\u205F\u3000";

bool IsWhiteSpace(char32_t character) {
    return (character >= 0x2000 && character <= 0x200A) || OtherWhiteSpace.find(character) != std::u32string_view::npos;
}

/// Takes the longest run of characters that pass the test, and answers whether there was one.
bool Skip(std::string_view& text, bool (*passes)(char)) {
    const auto length = static_cast<std::size_t>(std::ranges::find_if_not(text, passes) - text.begin());
    text.remove_prefix(length);
    return length > 0;
}

// Takes one expected character if it comes next; callers ignore the answer where the character is
// optional.
bool Skip(std::string_view& text, char expected) {
    const bool isThere = text.starts_with(expected);
    if (isThere) text.remove_prefix(1);
    return isThere;
}

bool IsDigit(char letter) {
    return letter >= '0' && letter <= '9';
}

bool IsWordLetter(char letter) {
    // Setting bit 0x20 folds capitals onto small letters: 'A' is 0x41 and becomes 0x61, 'a'. Bytes
    // of multi-byte UTF-8 characters fail the test.
    return IsDigit(letter) || letter == '_' || ((letter | 0x20) >= 'a' && (letter | 0x20) <= 'z');
}

/// Takes a leading <name>, </name>, <name=12> or <name=#hex>. A colour given by its name is not known as a tag.
bool SkipTag(std::string_view& text) {
    // Works on a copy, so a failed match leaves the caller's text untouched.
    std::string_view rest = text;
    if (!Skip(rest, '<')) return false;
    const bool isClosing = Skip(rest, '/');
    if (!Skip(rest, IsWordLetter)) return false;
    // For <size=12> the digits match and the block is skipped. For <color="#ff0000"> they do not,
    // so the quote, the hash and the value are taken in turn, with the quotes optional.
    if (!isClosing && Skip(rest, '=') && !Skip(rest, IsDigit)) {
        Skip(rest, '"');
        if (!Skip(rest, '#') || !Skip(rest, IsWordLetter)) return false;
        Skip(rest, '"');
    }
    if (!Skip(rest, '>')) return false;
    text = rest;
    return true;
}

std::string WithoutTags(std::string_view text) {
    std::string plain;
    while (!text.empty()) {
        if (SkipTag(text)) continue;
        // A '<' that starts no known tag is kept as text. Copying bytes is enough, since '<' never
        // occurs inside a multi-byte character.
        plain += text.front();
        text.remove_prefix(1);
    }
    return plain;
}

}  // namespace

Paragraph::Paragraph(std::string_view text, const Style& style)
    : spaceAdvance(style.font.Advance(U' ', style.size, style.fontStyle)) {
    std::size_t start = 0;
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t before = position;
        const char32_t character = engine::DecodeUtf8(text, position);
        if (character == U' ' || character == U'\f' || character == U'\n' || character == U'\r') {
            // The separator itself is dropped. Two blanks in a row give an empty piece, which
            // AddWord ignores, so runs of blanks collapse.
            AddWord(text.substr(start, before - start), true, style);
            // In "\r\n" only the line feed ends the line, so the pair counts as one break.
            const bool endsLine =
                character == U'\n' || (character == U'\r' && !text.substr(position).starts_with('\n'));
            if (endsLine) words.push_back({.isNewLine = true});
            start = position;
        } else if (character > 0xFF && InclusiveWordSplitChars.find(character) != std::u32string_view::npos) {
            // The piece runs to `position`, past the punctuation mark, and asks for no blank after
            // it.
            AddWord(text.substr(start, position - start), false, style);
            start = position;
        }
    }
    AddWord(text.substr(start), true, style);
    PlaceWords();
}

// Places words as if lines were never wrapped. With advances of 30 and 20 and a blank of 5, the
// first word spans 0 to 30 and the second 35 to 55, with 30 units of advances before it.
void Paragraph::PlaceWords() {
    placements.reserve(words.size());
    std::size_t lineStart = 0;
    int position = 0;
    int advances = 0;
    const auto endLine = [&] {
        std::size_t visible = placements.size();
        // Going backwards lets each word take over the nearest visible word after it. Words
        // without width do occur, such as a lone tag in rich text.
        for (std::size_t index = placements.size(); index-- > lineStart;) {
            if (placements[index].advance > 0) visible = index;
            placements[index].firstVisible = visible;
        }
        // An empty line repeats the previous end, and so still counts as a line.
        lineEnds.push_back(placements.size());
        lineStart = placements.size();
        position = advances = 0;
    };
    for (const Word& word : words) {
        if (word.isNewLine) {
            endLine();
        } else if (word.isNonWhitespace) {
            placements.push_back({word.advance, position, position + word.advance, advances, 0});
            position += word.advance + (word.appendSpace ? spaceAdvance : 0);
            advances += word.advance;
        }
    }
    // The last line has no line break of its own, so it is closed here; even an empty text gets
    // one line.
    endLine();
}

void Paragraph::AddWord(std::string_view raw, bool appendSpace, const Style& style) {
    if (raw.empty()) return;
    Word word{.rawLogicalString = raw, .appendSpace = appendSpace};
    bool hasRightToLeft = false;
    for (std::size_t position = 0; position < raw.size();) {
        const char32_t character = engine::DecodeUtf8(raw, position);
        word.isNonWhitespace = word.isNonWhitespace || !IsWhiteSpace(character);
        hasRightToLeft = hasRightToLeft || engine::IsRightToLeft(character);
    }

    // Tags are removed before reordering, which would otherwise pull them apart. The word itself
    // keeps them for Compose.
    std::string measured = style.isRichText ? WithoutTags(raw) : std::string(raw);
    // Arabic letters are measured in their joined forms.
    if (hasRightToLeft) measured = ApplyBiDi(measured);
    // A word of white space alone keeps an advance of 0.
    for (std::size_t position = 0; word.isNonWhitespace && position < measured.size();) {
        word.advance += style.font.Advance(engine::DecodeUtf8(measured, position), style.size, style.fontStyle);
    }
    // The search for the best fit uses this as its lower bound for widths.
    longestWordLength = std::max(longestWordLength, word.advance);
    words.push_back(word);
}

template <class Emit>
Paragraph::Shape Paragraph::Flow(std::optional<int> width, Emit emit) const {
    Shape shape{.lines = 1};
    int length = 0;
    int spacedLength = 0;
    int gap = 0;
    const auto breakLine = [&] {
        emit(Word{.isNewLine = true});
        ++shape.lines;
        length = spacedLength = gap = 0;
    };
    for (const Word& word : words) {
        if (word.isNewLine) {
            breakLine();
            continue;
        }
        // Wrapping drops words of white space alone, as PlaceWords does; without a width they are
        // kept.
        if (width && !word.isNonWhitespace) continue;
        // At width 60 with a blank of 5, words of 30, 20 and 15 break before the third: 30 + 5 +
        // 20 is 55, but 55 + 5 + 15 is 75. A word too long for the width breaks even on a fresh
        // line, leaving an empty one before it.
        if (width && length + gap + word.advance > *width) breakLine();
        emit(word);
        length += gap + word.advance;
        gap = word.appendSpace || !width ? spaceAdvance : 0;
        // A blank is added only once something visible is on the line, so leading words without
        // width add none.
        if (word.isNonWhitespace) spacedLength += word.advance + (spacedLength > 0 ? spaceAdvance : 0);
        shape.longestLineLength = std::max(shape.longestLineLength, length);
        shape.widestLine = std::max(shape.widestLine, spacedLength);
    }
    return shape;
}

Paragraph::Shape Paragraph::Measure(std::optional<int> width) const {
    return width ? Wrap(*width) : Flow(width, [](const Word&) {});
}

Paragraph::Shape Paragraph::Wrap(int width) const {
    Shape shape{.lines = static_cast<int>(lineEnds.size())};
    std::size_t first = 0;
    for (const std::size_t lineEnd : lineEnds) {
        const std::size_t lineStart = first;
        while (first < lineEnd) {
            const Placement& head = placements[first];
            std::size_t last = first;
            if (head.advance > width) {
                // Only a fresh line breaks before a word that is too long for it.
                if (first == lineStart) ++shape.lines;
            } else {
                // Ends grow along a line, so a binary search finds the first word that goes too
                // far. From a start of 35 at width 40 the limit is 75: of the ends 55, 75 and 90,
                // the first two fit. The head fits as well, so stepping back by one never lands
                // before it.
                const auto beyond =
                    std::upper_bound(placements.begin() + static_cast<std::ptrdiff_t>(first),
                                     placements.begin() + static_cast<std::ptrdiff_t>(lineEnd), head.start + width,
                                     [](int limit, const Placement& each) { return limit < each.end; });
                last = static_cast<std::size_t>(beyond - placements.begin()) - 1;
            }
            const Placement& tail = placements[last];
            // One blank for each word after the first visible one, matching spacedLength in Flow;
            // none if the whole stretch has no width.
            const std::size_t spaces = head.firstVisible <= last ? last - head.firstVisible : 0;
            shape.longestLineLength = std::max(shape.longestLineLength, tail.end - head.start);
            // The difference of the running sums gives the advances without a loop. Words of 30,
            // 20 and 15 give 50 + 15 - 0 = 65, and two blanks of 5 make 75.
            shape.widestLine = std::max(shape.widestLine, tail.advanceBefore + tail.advance - head.advanceBefore +
                                                              static_cast<int>(spaces) * spaceAdvance);
            first = last + 1;
            if (first < lineEnd) ++shape.lines;
        }
    }
    return shape;
}

std::string Paragraph::Compose(std::optional<int> width) const {
    // The first character of the text decides for all lines. Line breaks carry no string, so they
    // are ruled out before the character is read.
    const bool runsLeftward = !words.empty() && !words.front().isNewLine &&
                              Utility::TextUtility::IsCharacterRAndAlCat(words.front().rawLogicalString, 0);
    std::string text;
    bool needsBlank = false;
    Flow(width, [&](const Word& word) {
        if (word.isNewLine) {
            text += '\n';
            // Gives each later line the direction of the first, even if it begins with a Latin
            // word.
            if (runsLeftward) text += RightToLeftMark;
        } else {
            // The blank is written only when another word follows on the same line, so no line
            // ends in one that was not measured.
            if (needsBlank) text += ' ';
            text += word.rawLogicalString;
        }
        needsBlank = word.appendSpace;
    });
    return text;
}

}  // namespace Halvenir::Localization::Internal
