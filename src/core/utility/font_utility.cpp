#include "core/utility/font_utility.h"

#include "core/log.h"
#include "engine/canvas/text/font.h"
#include "engine/platform/utf8.h"

namespace Halvenir::Utility {
namespace {

constexpr std::u32string_view AlwaysPresent = U"\t\n\r\x7F\u00A0\u2019";
/// Characters beyond this one, such as emoji, are not checked.
constexpr char32_t LastOfBasicPlane = 0xFFFF;

}  // namespace

std::shared_ptr<engine::Font> FontUtility::DefaultFont() {
    return defaultFont ? defaultFont : engine::Font::Fallback();
}

void FontUtility::SetDefaultFont(std::shared_ptr<engine::Font> font) {
    defaultFont = std::move(font);
}

bool FontUtility::FontHasCharacter(const engine::Font& font, char32_t character) {
    return AlwaysPresent.find(character) != std::u32string_view::npos || font.HasCharacter(character);
}

std::shared_ptr<engine::Font> FontUtility::ValidateText(std::shared_ptr<engine::Font> font, std::string_view text) {
    if (!font) return DefaultFont();
    for (const char32_t character : engine::DecodeUtf8(text)) {
        if (character > LastOfBasicPlane || FontHasCharacter(*font, character)) continue;
        Log::WarningFormat("Unsupported character {0} ({1}) in text \"{2}\"", engine::EncodeUtf8({&character, 1}),
                           static_cast<int>(character), text);
        return DefaultFont();
    }
    return font;
}

}  // namespace Halvenir::Utility
