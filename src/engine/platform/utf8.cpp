/*
 * Converts text between UTF-8, character codes and UTF-16 units. The decoder of one character
 * moves a position along, and the decoder of a whole text repeats it to the end, which ToUtf16
 * builds on. Malformed bytes and invalid codes become ReplacementCharacter rather than an error.
 */
#include "engine/platform/utf8.h"

#include <bit>

namespace engine {
namespace {

constexpr int TrailBits = 6;
constexpr char32_t TrailMask = 0x3F;
constexpr char32_t TrailMark = 0x80;
constexpr int MaxTrailCount = 3;
/// By the number of trailing bytes: the lowest character that needs them, and the mark on the leading byte.
constexpr char32_t LowestCode[] = {0, 0x80, 0x800, 0x10000};
constexpr char32_t LeadMark[] = {0, 0xC0, 0xE0, 0xF0};

bool IsCharacter(char32_t code) {
    return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

}  // namespace

// The position must lie inside the text. A failure consumes the leading byte alone, so the bytes
// after it are tried again: E2 82 41 gives two replacements and then "A".
char32_t DecodeUtf8(std::string_view text, std::size_t& position) {
    const auto lead = static_cast<unsigned char>(text[position++]);
    if (lead < TrailMark) return lead;
    const int trailCount = std::countl_one(lead) - 1;
    if (trailCount < 1 || trailCount > MaxTrailCount) return ReplacementCharacter;

    // For E2 82 AC the code grows from 0x2 to 0x82 to 0x20AC.
    char32_t code = lead - LeadMark[trailCount];
    std::size_t next = position;
    for (int index = 0; index < trailCount; ++index) {
        // Past the end a 0 stands in, which fails the check for the trailing mark.
        const char32_t trail = next < text.size() ? static_cast<unsigned char>(text[next++]) : 0;
        if ((trail & ~TrailMask) != TrailMark) return ReplacementCharacter;
        code = code << TrailBits | (trail & TrailMask);
    }
    // Refuses overlong forms: C0 80 would give 0, below the 0x80 that two bytes start at.
    if (code < LowestCode[trailCount] || !IsCharacter(code)) return ReplacementCharacter;
    position = next;
    return code;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string codes;
    for (std::size_t position = 0; position < text.size();) codes += DecodeUtf8(text, position);
    return codes;
}

void AppendUtf8(std::string& text, char32_t code) {
    if (!IsCharacter(code)) code = ReplacementCharacter;
    // The search down ends at 0 at the latest, since no code is below LowestCode[0].
    int trailCount = MaxTrailCount;
    while (code < LowestCode[trailCount]) --trailCount;
    text += static_cast<char>(LeadMark[trailCount] | code >> (TrailBits * trailCount));
    while (trailCount-- > 0) text += static_cast<char>(TrailMark | (code >> (TrailBits * trailCount) & TrailMask));
}

std::string EncodeUtf8(std::u32string_view codes) {
    std::string text;
    for (const char32_t code : codes) AppendUtf8(text, code);
    return text;
}

std::u16string ToUtf16(std::string_view text) {
    constexpr char32_t FirstPaired = 0x10000;
    std::u16string units;
    for (const char32_t code : DecodeUtf8(text)) {
        if (code < FirstPaired) {
            units += static_cast<char16_t>(code);
        } else {
            // 0x1F600 less 0x10000 is 0xF600, which gives the pair D83D DE00. The lower half needs
            // no subtraction, as 0x10000 has its low ten bits clear.
            units += static_cast<char16_t>(0xD800 + ((code - FirstPaired) >> 10));
            units += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        }
    }
    return units;
}

}  // namespace engine
