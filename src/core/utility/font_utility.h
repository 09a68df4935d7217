#pragma once

#include <memory>
#include <string_view>

namespace engine {
class Font;
}

namespace Halvenir::Utility {

/// Tells whether a font can show a text, and names the font to use when it cannot.
class FontUtility {
public:
    /// The engine's fallback font, until another is set.
    static std::shared_ptr<engine::Font> DefaultFont();
    static void SetDefaultFont(std::shared_ptr<engine::Font> font);

    static bool FontHasCharacter(const engine::Font& font, char32_t character);

    /// The font if it covers the text; else the default font, with a warning about the first missing character.
    static std::shared_ptr<engine::Font> ValidateText(std::shared_ptr<engine::Font> font, std::string_view text);

private:
    static inline std::shared_ptr<engine::Font> defaultFont;
};

}  // namespace Halvenir::Utility
