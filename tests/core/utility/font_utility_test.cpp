/*
 * Checks that font validation keeps a font that can show the text and otherwise returns the
 * fallback font.
 */
#include "core/utility/font_utility.h"

#include "engine/canvas/text/font.h"
#include "engine/support/engine_test.h"

namespace Halvenir::Utility {
namespace {

using FontUtilityTest = EngineTest;

TEST_F(FontUtilityTest, GivesUpAFontAtTheFirstCharacterThatItLacks) {
    const auto font = engine::Font::Display();
    EXPECT_EQ(FontUtility::ValidateText(font, "Go\t\r\n\u00A0\U0001F697"), font);
    EXPECT_EQ(FontUtility::ValidateText(font, "a\u05D0\u05D1"), engine::Font::Fallback());
    EXPECT_TRUE(log.Has("Unsupported character \u05D0 (1488) in text \"a\u05D0\u05D1\""));
    // Only the first lacking character is logged: 1488 is U+05D0, so 1489 would be U+05D1.
    EXPECT_FALSE(log.Has("1489"));
}

}  // namespace
}  // namespace Halvenir::Utility
