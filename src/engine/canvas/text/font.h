#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

enum class FontStyle { Normal, Bold };

/// The picture of one character: how much of each pixel is covered, top row first.
struct GlyphBitmap {
    Int2 size{0};
    /// From the pen's place on the baseline to the picture's bottom left corner, y up.
    Int2 offset{0};
    std::vector<std::uint8_t> coverage;
};

/// A typeface installed on the system. A character that it lacks is measured and drawn with the fallback font.
class Font {
public:
    /// The size at which a font's own metrics are quoted.
    static constexpr int BaseSize = 64;

    /// Takes a family with an optional weight, as in "League Spartan:bold". Throws when it is not installed.
    static std::shared_ptr<Font> Find(const std::string& name);
    /// The face of every text that names no other.
    static std::shared_ptr<Font> Display();
    /// A face that covers Arabic, Hebrew, Greek and Cyrillic.
    static std::shared_ptr<Font> Fallback();

    explicit Font(std::string name);
    ~Font();

    const std::string& Name() const { return name; }
    /// Whether this font itself has the character, without the fallback's help.
    bool HasCharacter(char32_t character) const;
    /// How far the character moves the pen. Text is both measured and drawn with these whole numbers.
    int Advance(char32_t character, int size, FontStyle style = FontStyle::Normal) const;
    float LineHeight(int size = BaseSize) const;
    float CapitalHeight(int size = BaseSize) const;
    /// Draws the character, grown by `outline` pixels on every side.
    GlyphBitmap Rasterize(char32_t character, int size, FontStyle style, int outline = 0) const;

private:
    class Face;

    struct Glyph {
        const Face* face = nullptr;
        unsigned index = 0;
        float advancePerSize = 0;
    };

    const Glyph& FindGlyph(char32_t character, FontStyle style) const;
    const Face& OwnFace(FontStyle style) const;

    std::string name;
    std::unique_ptr<Face> normal;
    float capitalHeightPerSize;
    mutable std::unique_ptr<Face> bold;
    mutable std::unordered_map<std::uint32_t, Glyph> glyphs;
};

}  // namespace engine
