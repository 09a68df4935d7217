#include "engine/canvas/text/text_layout.h"

#include <algorithm>
#include <span>

#include "engine/canvas/text/bidi.h"

namespace engine {
namespace {

/// Rectangles that are sized to their text must not lose its last word to rounding.
constexpr float FitTolerance = 0.01f;

bool IsBlank(const StyledCharacter& character) {
    return character.code == U' ';
}

/// Breaks a text into lines at one font size.
class Typesetter {
public:
    Typesetter(const Font& font, const TextFormat& format, Vec2 box) : font(font), format(format), box(box) {}

    void Set(std::vector<StyledCharacter> text, int size) {
        fontSize = size;
        lines.clear();
        hasBrokenWord = false;
        for (StyledCharacter& character : text) character.size = std::max(1, character.size * size / format.size);
        for (auto begin = text.begin(); !text.empty();) {
            const auto end = std::ranges::find(begin, text.end(), U'\n', &StyledCharacter::code);
            AddParagraph({begin, end});
            if (end == text.end()) break;
            begin = end + 1;
        }
    }

    bool Fits() const {
        const Vec2 extent = Extent();
        return !hasBrokenWord && extent.x <= box.x + FitTolerance && extent.y <= box.y + FitTolerance;
    }

    TextLayout Place() const {
        TextLayout layout{{}, Extent(), static_cast<int>(lines.size()), fontSize};
        const Vec2 share = ToShare(format.alignment);
        float top = layout.extent.y + (box.y - layout.extent.y) * share.y;
        for (const Line& line : lines) {
            // Capitals are centred in their line, so that a caption sits in the middle of its button in any font.
            const float baseline = top - (Height(line) + font.CapitalHeight(line.size)) / 2;
            Vec2 pen((box.x - line.width) * share.x, baseline);
            for (const StyledCharacter& character : line.characters) {
                layout.characters.push_back({character, pen});
                pen.x += Advance(character);
            }
            top -= Height(line);
        }
        return layout;
    }

private:
    struct Line {
        std::vector<StyledCharacter> characters;
        float width = 0;
        int size = 0;
    };

    float Advance(const StyledCharacter& character) const {
        if (character.sprite) return static_cast<float>(character.size);
        return static_cast<float>(font.Advance(character.code, character.size, character.style));
    }

    float Height(const Line& line) const { return font.LineHeight(line.size) * format.lineSpacing; }

    Vec2 Extent() const {
        Vec2 extent(0);
        for (const Line& line : lines) extent = {std::max(extent.x, line.width), extent.y + Height(line)};
        return extent;
    }

    void AddParagraph(std::span<StyledCharacter> paragraph) {
        // A paragraph of placeholders has no right-to-left letters, so it keeps its order.
        std::u32string codes(paragraph.size(), U' ');
        if (!format.isVisualOrder) std::ranges::transform(paragraph, codes.begin(), &StyledCharacter::code);
        const ShapedParagraph shaped(codes);
        const int length = static_cast<int>(paragraph.size());
        for (int i = 0; i < length && !format.isVisualOrder; ++i) paragraph[i].code = shaped.Characters()[i];

        int begin = 0;
        do {
            const int next = format.wraps ? FindBreak(paragraph, begin) : length;
            int end = next;
            while (next < length && end > begin && IsBlank(paragraph[end - 1])) --end;
            AddLine(paragraph, shaped.VisualOrder(begin, end));
            begin = next;
        } while (begin < length);
    }

    /// Where the line after the one at `begin` starts.
    int FindBreak(std::span<const StyledCharacter> paragraph, int begin) {
        const int length = static_cast<int>(paragraph.size());
        int wordStart = begin;
        float width = 0;
        for (int i = begin; i < length; ++i) {
            width += Advance(paragraph[i]);
            if (IsBlank(paragraph[i])) {
                wordStart = i + 1;
            } else if (width > box.x + FitTolerance && i > begin) {
                if (wordStart > begin) return wordStart;
                hasBrokenWord = true;
                return i;
            }
        }
        return length;
    }

    void AddLine(std::span<const StyledCharacter> paragraph, const std::vector<int>& order) {
        Line& line = lines.emplace_back();
        line.size = order.empty() ? fontSize : 0;
        line.characters.reserve(order.size());
        for (const int index : order) {
            line.characters.push_back(paragraph[index]);
            line.width += Advance(paragraph[index]);
            line.size = std::max(line.size, paragraph[index].size);
        }
    }

    const Font& font;
    const TextFormat& format;
    Vec2 box;
    int fontSize = 0;
    std::vector<Line> lines;
    bool hasBrokenWord = false;
};

}  // namespace

TextLayout LayOutText(std::string_view text, const Font& font, const TextFormat& format, Vec2 box) {
    if (format.size <= 0) return {};
    const int largest = std::min(format.size, LargestFontSize);
    const auto characters = (format.richText ? ParseMarkup : ParsePlainText)(text, format.size, format.style);
    Typesetter typesetter(font, format, box);
    typesetter.Set(characters, largest);
    if (format.bestFit && !typesetter.Fits()) {
        int fitting = std::clamp(format.minSize, 1, largest);
        for (int tooLarge = largest; tooLarge - fitting > 1;) {
            const int middle = (fitting + tooLarge) / 2;
            typesetter.Set(characters, middle);
            (typesetter.Fits() ? fitting : tooLarge) = middle;
        }
        typesetter.Set(characters, fitting);
    }
    return typesetter.Place();
}

}  // namespace engine
