#include "engine/canvas/text/font.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include <fmt/format.h>
#include <fontconfig/fontconfig.h>
#include <freetype/freetype.h>
#include <freetype/ftadvanc.h>
#include <freetype/ftglyph.h>
#include <freetype/ftstroke.h>
#include <freetype/tttables.h>

namespace engine {
namespace {

constexpr int UnitsPerPixel = 64;
/// Display faces ask for lines so close that an outline would touch the next line.
constexpr float LeastLineHeight = 1.1f;
constexpr float UsualCapitalHeight = 0.72f;

template <auto Release>
struct Releaser {
    void operator()(auto* resource) const { Release(resource); }
};

template <typename T, auto Release>
using Owned = std::unique_ptr<T, Releaser<Release>>;
using Pattern = Owned<FcPattern, FcPatternDestroy>;

/// The two font libraries, open for as long as any face is.
struct Libraries {
    Libraries() {
        FT_Library library = nullptr;
        if (!config || FT_Init_FreeType(&library) != 0) throw std::runtime_error("The font libraries did not start.");
        freeType.reset(library);
    }

    ~Libraries() {
        config.reset();
        FcFini();
    }

    static std::shared_ptr<Libraries> Shared() {
        static const auto libraries = std::make_shared<Libraries>();
        return libraries;
    }

    Owned<FcConfig, FcConfigDestroy> config{FcInitLoadConfigAndFonts()};
    Owned<FT_LibraryRec_, FT_Done_FreeType> freeType;
};

FcChar8* PatternText(const Pattern& pattern, const char* property) {
    FcChar8* text = nullptr;
    return pattern && FcPatternGetString(pattern.get(), property, 0, &text) == FcResultMatch ? text : nullptr;
}

int PatternNumber(const Pattern& pattern, const char* property, int otherwise) {
    FcPatternGetInteger(pattern.get(), property, 0, &otherwise);
    return otherwise;
}

Pattern Match(FcConfig* config, const std::string& name, FontStyle style) {
    const Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
    Pattern found;
    if (PatternText(wanted, FC_FAMILY)) {
        const Pattern query(FcPatternDuplicate(wanted.get()));
        if (style == FontStyle::Bold) {
            const bool isBoldAlready = PatternNumber(wanted, FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_BOLD;
            FcPatternDel(query.get(), FC_WEIGHT);
            FcPatternAddInteger(query.get(), FC_WEIGHT, isBoldAlready ? FC_WEIGHT_BLACK : FC_WEIGHT_BOLD);
        }
        FcDefaultSubstitute(query.get());
        FcResult result = FcResultNoMatch;
        found.reset(FcFontMatch(config, query.get(), &result));
    }
    // The best match is any font at all when the family is missing.
    const FcChar8* family = PatternText(found, FC_FAMILY);
    if (!family || FcStrCmpIgnoreCase(family, PatternText(wanted, FC_FAMILY)) != 0) {
        throw std::runtime_error(fmt::format("The font \"{}\" is not installed.", name));
    }
    return found;
}

/// Control characters, joiners and direction marks steer the text without showing.
bool IsInvisible(char32_t character) {
    return character < U' ' || character == 0x7F || (character >= 0x200B && character <= 0x200F) ||
           (character >= 0x202A && character <= 0x202E) || character == 0xFEFF;
}

}  // namespace

/// One font file.
class Font::Face {
public:
    Face(const std::string& name, FontStyle style) {
        const Pattern pattern = Match(libraries->config.get(), name, style);
        const auto* file = reinterpret_cast<const char*>(PatternText(pattern, FC_FILE));
        FT_Face opened = nullptr;
        if (!file || FT_New_Face(libraries->freeType.get(), file, PatternNumber(pattern, FC_INDEX, 0), &opened) != 0) {
            throw std::runtime_error(fmt::format("The font \"{}\" could not be read.", name));
        }
        face.reset(opened);
    }

    bool IsBold() const { return Metrics() && Metrics()->usWeightClass >= SemiBoldWeight; }
    unsigned IndexOf(char32_t character) const { return FT_Get_Char_Index(face.get(), character); }
    float LineHeight() const { return std::max(PerSize(face->height), LeastLineHeight); }

    float CapitalHeight() const {
        const bool found = FT_Load_Char(face.get(), 'H', FT_LOAD_NO_SCALE) == 0 && face->glyph->metrics.height > 0;
        return found ? PerSize(face->glyph->metrics.height) : UsualCapitalHeight;
    }

    float Advance(unsigned index) const {
        FT_Fixed advance = 0;
        FT_Get_Advance(face.get(), index, FT_LOAD_NO_SCALE, &advance);
        return PerSize(advance);
    }

    GlyphBitmap Rasterize(unsigned index, int size, int outline) const {
        FT_Glyph glyph = nullptr;
        if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(size)) != 0 ||
            FT_Load_Glyph(face.get(), index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
            FT_Get_Glyph(face->glyph, &glyph) != 0) {
            return {};
        }
        if (outline > 0) Grow(glyph, outline);
        const bool drawn = FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0;
        const Owned<FT_GlyphRec_, FT_Done_Glyph> owner(glyph);
        return drawn ? Copy(*reinterpret_cast<FT_BitmapGlyph>(glyph)) : GlyphBitmap{};
    }

private:
    static constexpr int SemiBoldWeight = 600;

    const TT_OS2* Metrics() const { return static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_OS2)); }
    float PerSize(long units) const { return static_cast<float>(units) / static_cast<float>(face->units_per_EM); }

    void Grow(FT_Glyph& glyph, int pixels) const {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(libraries->freeType.get(), &stroker) != 0) return;
        FT_Stroker_Set(stroker, pixels * UnitsPerPixel, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        FT_Glyph_StrokeBorder(&glyph, stroker, false, true);
        FT_Stroker_Done(stroker);
    }

    static GlyphBitmap Copy(const FT_BitmapGlyphRec& glyph) {
        GlyphBitmap copy;
        copy.size = {glyph.bitmap.width, glyph.bitmap.rows};
        copy.offset = {glyph.left, glyph.top - copy.size.y};
        for (int row = 0; row < copy.size.y; ++row) {
            const unsigned char* first = glyph.bitmap.buffer + row * glyph.bitmap.pitch;
            copy.coverage.insert(copy.coverage.end(), first, first + copy.size.x);
        }
        return copy;
    }

    std::shared_ptr<Libraries> libraries = Libraries::Shared();
    Owned<FT_FaceRec_, FT_Done_Face> face;
};

std::shared_ptr<Font> Font::Find(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Font>> fonts;
    auto found = fonts.find(name);
    if (found == fonts.end()) found = fonts.emplace(name, std::make_shared<Font>(name)).first;
    return found->second;
}

std::shared_ptr<Font> Font::Display() {
    static const auto font = Find("League Spartan:bold");
    return font;
}

std::shared_ptr<Font> Font::Fallback() {
    static const auto font = Find("DejaVu Sans");
    return font;
}

Font::Font(std::string fontName)
    : name(std::move(fontName)),
      normal(std::make_unique<Face>(name, FontStyle::Normal)),
      capitalHeightPerSize(normal->CapitalHeight()) {}

Font::~Font() = default;

bool Font::HasCharacter(char32_t character) const {
    return normal->IndexOf(character) != 0;
}

int Font::Advance(char32_t character, int size, FontStyle style) const {
    return static_cast<int>(std::lrint(FindGlyph(character, style).advancePerSize * static_cast<float>(size)));
}

float Font::LineHeight(int size) const {
    return normal->LineHeight() * static_cast<float>(size);
}

float Font::CapitalHeight(int size) const {
    return capitalHeightPerSize * static_cast<float>(size);
}

GlyphBitmap Font::Rasterize(char32_t character, int size, FontStyle style, int outline) const {
    const Glyph& glyph = FindGlyph(character, style);
    return glyph.face ? glyph.face->Rasterize(glyph.index, size, outline) : GlyphBitmap{};
}

const Font::Glyph& Font::FindGlyph(char32_t character, FontStyle style) const {
    const std::uint32_t key = character * 2 + (style == FontStyle::Bold ? 1 : 0);
    if (const auto known = glyphs.find(key); known != glyphs.end()) return known->second;
    if (IsInvisible(character)) return glyphs[key];

    const Face* face = &OwnFace(style);
    if (face->IndexOf(character) == 0) face = &Fallback()->OwnFace(face->IsBold() ? FontStyle::Bold : style);
    const unsigned index = face->IndexOf(character);
    return glyphs[key] = {face, index, face->Advance(index)};
}

const Font::Face& Font::OwnFace(FontStyle style) const {
    if (style == FontStyle::Normal) return *normal;
    if (!bold) bold = std::make_unique<Face>(name, style);
    return *bold;
}

}  // namespace engine
