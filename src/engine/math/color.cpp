/*
 * Converts colours to and from hex text and blends them channel by channel. The clamped Lerp runs
 * through LerpUnclamped, which lets t go past either end.
 */
#include "engine/math/color.h"

#include <charconv>

#include <fmt/core.h>

#include "engine/math/scalar.h"

namespace engine {

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.starts_with('#')) return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;

    const std::size_t digits = text.size() > 4 ? 2 : 1;
    // Alpha keeps this 1 when the text has no digits for it, so "#f00" is opaque.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t channel = 0; channel * digits < text.size(); ++channel) {
        const char* first = text.data() + channel * digits;
        unsigned value = 0;
        // Parsing stops at the first character that is not a hex digit, so "1g" ends early and is
        // refused.
        if (std::from_chars(first, first + digits, value, 16).ptr != first + digits) return std::nullopt;
        // Short and long forms agree: "8" gives 8 / 15 and "88" gives 136 / 255, both 0.533.
        channels[channel] = static_cast<float>(value) / (digits == 2 ? 255.0f : 15.0f);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHex() const {
    const auto byte = [](float channel) { return RoundToInt(Clamp01(channel) * 255); };
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(r), byte(g), byte(b), byte(a));
}

Color LerpUnclamped(const Color& from, const Color& to, float t) {
    return {LerpUnclamped(from.r, to.r, t), LerpUnclamped(from.g, to.g, t), LerpUnclamped(from.b, to.b, t),
            LerpUnclamped(from.a, to.a, t)};
}

Color Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

}  // namespace engine
