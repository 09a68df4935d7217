/*
 * Colours graphics by the tone of a style, and splits a label into a first line and smaller text
 * below. A GraphicStyle holds just the tone; the ColorStyle passed to UpdateColor supplies the
 * colour, so one call per graphic repaints it for another style.
 */
#include "game/screens/map/styles.h"

#include <cctype>
#include <stdexcept>

#include "engine/canvas/graphic.h"

namespace UI {

void ColorStyle::Describe(engine::Type<ColorStyle>& type) {
    type.Field("levelType", &ColorStyle::levelType);
    type.Field("dark", &ColorStyle::dark);
    type.Field("normal", &ColorStyle::normal);
    type.Field("label", &ColorStyle::label);
    type.Field("light", &ColorStyle::light);
}

engine::Color ColorStyle::GetColor(ColorTone tone) const {
    switch (tone) {
        case ColorTone::Dark: return dark;
        case ColorTone::Label: return label;
        case ColorTone::Light: return light;
        case ColorTone::Normal: return normal;
    }
    // Reached by a number that names no tone. The switch has no default, so a compiler can warn
    // when a new tone is left out.
    throw std::out_of_range("tone");
}

void GraphicStyle::Describe(engine::Type<GraphicStyle>& type) {
    type.Field("colorTone", &GraphicStyle::colorTone);
}

void GraphicStyle::UpdateColor(const ColorStyle& style) {
    if (const auto graphic = Graphic()) graphic->SetColor(style.GetColor(colorTone));
}

engine::Ref<engine::Graphic> GraphicStyle::Graphic() {
    // A graphic not found is looked for again on the next call, and UpdateColor does nothing until
    // then.
    if (!cachedGraphic) cachedGraphic = Get<engine::Graphic>();
    return cachedGraphic;
}

}  // namespace UI

namespace Levels::UI {
namespace {

/// Letters and digits of any script, and the underscore. Every byte of a character beyond ASCII counts.
bool IsWordByte(char byte) {
    // The cast matters because std::isalnum is undefined for negative values, which a plain char
    // may hold.
    const auto code = static_cast<unsigned char>(byte);
    return code >= 0x80 || std::isalnum(code) || byte == '_';
}

}  // namespace

void FirstWordUntouchedRestInSmallerSize::Describe(engine::Type<FirstWordUntouchedRestInSmallerSize>& type) {
    type.Field("smallSize", &FirstWordUntouchedRestInSmallerSize::smallSize);
}

std::string FirstWordUntouchedRestInSmallerSize::Format(const std::string& input) {
    std::size_t length = 0;
    while (length < input.size() && IsWordByte(input[length])) ++length;
    // Also guards the loop below: an empty word would match at every position without moving on,
    // and never end.
    if (length == 0) return input;

    const std::string word = input.substr(0, length);
    std::string rest;
    for (std::size_t at = 0; at < input.size();) {
        // Matches inside longer words go too: with "Boss" as the first word, "Bossy" leaves "y".
        // Near the end the compared piece is shorter than the word, so it never matches.
        if (input.compare(at, length, word) == 0) {
            at += length;
        } else {
            rest += input[at++];
        }
    }
    return fmt::format("{}\n<size={}>{}</size>", word, smallSize, rest);
}

}  // namespace Levels::UI
