/*
 * Turns text from logical into visual order with FriBidi. `ShapedParagraph` keeps the shaped
 * characters in logical order, with the visual place of each in `places`, and `VisualOrder` sorts
 * a range of indices by those places. `ToVisualOrder` does this line by line and keeps the line
 * breaks.
 */
#include "engine/canvas/text/bidi.h"

#include <algorithm>
#include <numeric>

#include <fribidi/fribidi.h>

#include "engine/platform/utf8.h"

namespace engine {
namespace {

// FriBidi leaves a filler where shaping joins two letters into one, so that the length stays the
// same.
bool IsMarkOrFiller(char32_t character) {
    return character == FRIBIDI_CHAR_LRM || character == FRIBIDI_CHAR_RLM || character == FRIBIDI_CHAR_FILL;
}

}  // namespace

bool IsRightToLeft(char32_t character) {
    const FriBidiCharType type = fribidi_get_bidi_type(character);
    return type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL;
}

std::string ToVisualOrder(std::string_view text) {
    const std::u32string logical = DecodeUtf8(text);
    std::u32string visual;
    for (std::size_t begin = 0; begin < logical.size();) {
        // Without a further break the line ends with the text. In "\r\n" the second character ends
        // an empty line, so both are kept.
        const std::size_t end = std::min(logical.find_first_of(U"\r\n", begin), logical.size());
        const ShapedParagraph line(std::u32string_view(logical).substr(begin, end - begin));
        for (const int index : line.VisualOrder(0, static_cast<int>(end - begin))) {
            if (!IsMarkOrFiller(line.Characters()[index])) visual += line.Characters()[index];
        }
        if (end < logical.size()) visual += logical[end];
        begin = end + 1;
    }
    return EncodeUtf8(visual);
}

ShapedParagraph::ShapedParagraph(std::u32string_view paragraph) : characters(paragraph), places(paragraph.size()) {
    std::iota(places.begin(), places.end(), 0);
    // Without right-to-left letters the places stay 0, 1, 2 and so on, and FriBidi is not needed.
    if (std::ranges::none_of(paragraph, IsRightToLeft)) return;

    const std::vector<FriBidiChar> logical(paragraph.begin(), paragraph.end());
    std::vector<FriBidiChar> visual(logical.size());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    const auto length = static_cast<FriBidiStrIndex>(logical.size());
    if (!fribidi_log2vis(logical.data(), length, &direction, visual.data(), places.data(), nullptr, nullptr)) return;
    // Three Hebrew letters get the places 2, 1, 0, so the first takes its shaped form from
    // `visual[2]`.
    for (std::size_t i = 0; i < places.size(); ++i) characters[i] = visual[places[i]];
}

std::vector<int> ShapedParagraph::VisualOrder(int begin, int end) const {
    std::vector<int> order(end - begin);
    std::iota(order.begin(), order.end(), begin);
    std::ranges::sort(order, {}, [this](int index) { return places[index]; });
    return order;
}

}  // namespace engine
