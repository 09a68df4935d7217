/*
 * Changes the case of display texts, finds right-to-left characters and hashes texts. Case work
 * decodes UTF-8 into code points, converts them one by one with the C library's tables under a
 * fixed locale, and encodes the result; `Casing` adds the Turkic exceptions. `ToCase` picks among
 * the conversions by format. Direction is looked up in a sorted table of ranges, and the hash runs
 * over UTF-16 units.
 */
#include "core/utility/text_utility.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <stdexcept>

#include <fmt/format.h>

#include "core/exceptions.h"
#include "engine/platform/utf8.h"

namespace Halvenir::Utility {

namespace {

// Both ends are included. A table of these must stay ascending and free of overlaps, since it is
// searched by bisection.
struct CodeRange {
    char32_t first;
    char32_t last;
};

/// The characters of bidirectional category R or AL in Unicode 6.0, up to U+10B7F.
constexpr CodeRange RightToLeftRanges[] = {
    {0x05BE, 0x05BE},   {0x05C0, 0x05C0},   {0x05C3, 0x05C3},   {0x05C6, 0x05C6},   {0x05D0, 0x05EA},
    {0x05F0, 0x05F4},   {0x0608, 0x0608},   {0x060B, 0x060B},   {0x060D, 0x060D},   {0x061B, 0x061B},
    {0x061E, 0x064A},   {0x066D, 0x066F},   {0x0671, 0x06D5},   {0x06E5, 0x06E6},   {0x06EE, 0x06EF},
    {0x06FA, 0x070D},   {0x0710, 0x0710},   {0x0712, 0x072F},   {0x074D, 0x07A5},   {0x07B1, 0x07B1},
    {0x07C0, 0x07EA},   {0x07F4, 0x07F5},   {0x07FA, 0x07FA},   {0x0800, 0x0815},   {0x081A, 0x081A},
    {0x0824, 0x0824},   {0x0828, 0x0828},   {0x0830, 0x083E},   {0x0840, 0x0858},   {0x085E, 0x085E},
    {0x200F, 0x200F},   {0xFB1D, 0xFB1D},   {0xFB1F, 0xFB28},   {0xFB2A, 0xFB36},   {0xFB38, 0xFB3C},
    {0xFB3E, 0xFB3E},   {0xFB40, 0xFB41},   {0xFB43, 0xFB44},   {0xFB46, 0xFBC1},   {0xFBD3, 0xFD3D},
    {0xFD50, 0xFD8F},   {0xFD92, 0xFDC7},   {0xFDF0, 0xFDFC},   {0xFE70, 0xFE74},   {0xFE76, 0xFEFC},
    {0x10800, 0x10805}, {0x10808, 0x10808}, {0x1080A, 0x10835}, {0x10837, 0x10838}, {0x1083C, 0x1083C},
    {0x1083F, 0x10855}, {0x10857, 0x1085F}, {0x10900, 0x1091B}, {0x10920, 0x10939}, {0x1093F, 0x1093F},
    {0x10A00, 0x10A00}, {0x10A10, 0x10A13}, {0x10A15, 0x10A17}, {0x10A19, 0x10A33}, {0x10A40, 0x10A47},
    {0x10A50, 0x10A58}, {0x10A60, 0x10A7F}, {0x10B00, 0x10B35}, {0x10B40, 0x10B55}, {0x10B58, 0x10B72},
    {0x10B78, 0x10B7F},
};

bool IsRightToLeft(char32_t code) {
    // Finds the first range that ends at or after the code, so only its start is left to compare.
    // 0x05D5 lands in 0x05D0 to 0x05EA; 0x05BF lands on 0x05C0, which starts after it, and is not
    // right-to-left.
    const auto* range = std::ranges::lower_bound(RightToLeftRanges, code, {}, &CodeRange::last);
    return range != std::end(RightToLeftRanges) && code >= range->first;
}

/// Unicode's character tables, whatever the user's locale.
locale_t Unicode() {
    // Both locales are made on the first call and kept for the whole process. The plain "C" locale
    // steps in where "C.UTF-8" is not available.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    static const locale_t tables = unicode ? unicode : newlocale(LC_CTYPE_MASK, "C", nullptr);
    return tables;
}

bool IsSpace(char32_t code) {
    // `iswspace_l` may leave out the spaces that forbid a line break, so they are tested
    // separately.
    constexpr std::u32string_view NoBreakSpaces = U"\u00A0\u2007\u202F";
    return iswspace_l(code, Unicode()) != 0 || NoBreakSpaces.find(code) != NoBreakSpaces.npos;
}

/// One culture's letter case. Turkish and Azerbaijani keep the dotted and the dotless i apart.
class Casing {
public:
    explicit Casing(std::string_view culture) {
        // "tr-TR", "tr_TR" and "tr" all give "tr". The comparison is case-sensitive, and an empty
        // culture is not Turkic.
        const std::string_view language = culture.substr(0, culture.find_first_of("-_"));
        isTurkic = language == "tr" || language == "az";
    }

    // One character always gives one character, so a letter whose capital takes two stays as the
    // table has it.
    char32_t Upper(char32_t code) const { return isTurkic && code == U'i' ? U'İ' : towupper_l(code, Unicode()); }
    char32_t Lower(char32_t code) const { return isTurkic && code == U'I' ? U'ı' : towlower_l(code, Unicode()); }

private:
    bool isTurkic;
};

// Calls the conversion once per character, in text order; `ToTitleCase` depends on this, as its
// conversion remembers whether it is inside a word.
template <class Convert>
std::string ConvertEach(std::string_view text, Convert convert) {
    std::u32string codes = engine::DecodeUtf8(text);
    for (char32_t& code : codes) code = convert(code);
    return engine::EncodeUtf8(codes);
}

// Apostrophes and combining marks do not end a word, so "don't" becomes "Don't" and not "Don'T".
bool ContinuesWord(char32_t code) {
    const bool isCombiningMark = code >= U'\u0300' && code <= U'\u036F';
    return iswalnum_l(code, Unicode()) != 0 || isCombiningMark || code == U'\'' || code == U'’';
}

void ReportMalformed(std::string_view text) {
    // Unsigned, so that a byte from 0x80 up is dumped as its plain value, such as C3.
    const std::vector<unsigned char> bytes(text.begin(), text.end());
    Exceptions::Throw(
        std::invalid_argument(fmt::format("Exception in Right-To-Left text validation.\nOriginal string:\n{0}\nHex "
                                          "string dump:\n{1:X}\nInner exception:\n"
                                          "The text is not valid UTF-8.",
                                          text, fmt::join(bytes, " "))));
}

}  // namespace

std::string TextUtility::ToCase(std::string_view text, TextCaseFormat format, std::string_view culture) {
    const Casing casing(culture);
    switch (format) {
        // Returned without decoding, so even malformed bytes stay as they are.
        case TextCaseFormat::Raw: return std::string(text);
        case TextCaseFormat::UpperCase: return ConvertEach(text, [&](char32_t code) { return casing.Upper(code); });
        case TextCaseFormat::LowerCase: return ConvertEach(text, [&](char32_t code) { return casing.Lower(code); });
        case TextCaseFormat::SentenceCase: return ToSentenceCase(text, U'.', culture);
        case TextCaseFormat::TitleCase: return ToTitleCase(text, culture);
    }
    // Reached only by a value outside the enumeration.
    throw std::out_of_range("Unsupported TextCaseFormat");
}

// "hELLO.  wORLD" becomes "Hello.  World". The first character that is not blank begins the
// sentence even if it has no case, so "3 Apples" becomes "3 apples".
std::string TextUtility::ToSentenceCase(std::string_view text, char32_t delimiter, std::string_view culture) {
    const Casing casing(culture);
    std::u32string codes = engine::DecodeUtf8(text);
    while (!codes.empty() && IsSpace(codes.back())) codes.pop_back();
    codes.erase(codes.begin(), std::ranges::find_if_not(codes, IsSpace));

    std::u32string result;
    // Held back until the sentence has a first letter: one of blanks alone is dropped.
    std::u32string leadingBlanks;
    bool isInSentence = false;
    for (const char32_t code : codes) {
        if (code == delimiter) {
            result += code;
            // Drops blanks that no letter followed: "a. ." becomes "A..".
            leadingBlanks.clear();
            isInSentence = false;
        } else if (isInSentence) {
            result += casing.Lower(code);
        } else if (IsSpace(code)) {
            leadingBlanks += code;
        } else {
            // The blanks need no clearing here, since new ones gather only after a delimiter,
            // which clears them.
            result += leadingBlanks + casing.Upper(code);
            isInSentence = true;
        }
    }
    return engine::EncodeUtf8(result);
}

std::string TextUtility::ToTitleCase(std::string_view text, std::string_view culture) {
    const Casing casing(culture);
    bool isInWord = false;
    return ConvertEach(text, [&](char32_t code) {
        // Only a letter begins a word, though digits continue one: "a1b" becomes "A1b", but "3rd"
        // becomes "3Rd".
        const bool beginsWord = !isInWord && iswalpha_l(code, Unicode()) != 0;
        isInWord = beginsWord || (isInWord && ContinuesWord(code));
        // Going through the small letter gives both cases of a letter the same capital.
        return beginsWord ? casing.Upper(casing.Lower(code)) : casing.Lower(code);
    });
}

bool TextUtility::IsAnyCharacterRightToLeft(std::string_view text) {
    const std::u32string codes = engine::DecodeUtf8(text);
    // Malformed bytes are recognised by not surviving the round trip through decoding and
    // encoding.
    if (engine::EncodeUtf8(codes) == text) return std::ranges::any_of(codes, IsRightToLeft);
    ReportMalformed(text);
    return false;
}

bool TextUtility::IsCharacterRAndAlCat(std::string_view text, std::size_t position) {
    // The position counts bytes, not characters; one at or past the end gives false before
    // anything is decoded.
    return position < text.size() && IsRightToLeft(engine::DecodeUtf8(text, position));
}

// Units at even and odd positions feed two separate sums, joined at the end. For "a" the even sum
// is (5381 * 33) ^ 97 = 177604 and the odd one stays 5381. The arithmetic is unsigned because it
// is meant to wrap around. Changing a constant or the UTF-16 units would change the names of files
// already written.
std::int32_t TextUtility::StableHash(std::string_view text) {
    constexpr std::uint32_t Seed = 5381;
    constexpr std::uint32_t Factor = 33;
    constexpr std::uint32_t OddUnitsWeight = 1566083941;

    std::uint32_t evenUnits = Seed;
    std::uint32_t oddUnits = Seed;
    // The hash ends at the first null character; what follows has no influence.
    const std::u16string units = engine::ToUtf16(text.substr(0, text.find('\0')));
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t& hash = i % 2 == 0 ? evenUnits : oddUnits;
        hash = (hash * Factor) ^ units[i];
    }
    return static_cast<std::int32_t>(evenUnits + oddUnits * OddUnitsWeight);
}

}  // namespace Halvenir::Utility
