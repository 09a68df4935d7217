/*
 * Checks how text is broken into lines, sized, parsed for tags and put into visual order, then how
 * fonts borrow glyphs and how text components behave on a canvas. The layout tests call the layout
 * directly and turn its characters back into a string, so that a whole layout compares with one
 * literal. Box widths are measured with the same font advances the layout uses, which makes the
 * limits exact to one unit whatever the font. The last tests need a running engine and its
 * content.
 */
#include "engine/canvas/text/bidi.h"
#include "engine/canvas/text/world_text.h"
#include "engine/platform/utf8.h"
#include "engine/support/canvas_test.h"

namespace engine {
namespace {

// The default size is that of a default TextFormat, so these widths match LayOut when it is called
// without a format.
int Width(std::u32string_view text, int size = TextFormat().size) {
    int width = 0;
    for (const char32_t character : text) width += Font::Display()->Advance(character, size);
    return width;
}

/// The characters from left to right, with a bar between lines.
std::string Lines(const TextLayout& layout) {
    std::u32string lines;
    for (std::size_t i = 0; i < layout.characters.size(); ++i) {
        // A change in the height of the pen marks a new line, so a line must keep one pen height
        // for all its characters.
        if (i > 0 && layout.characters[i].pen.y != layout.characters[i - 1].pen.y) lines += U'|';
        lines += layout.characters[i].character.code;
    }
    return EncodeUtf8(lines);
}

TextLayout LayOut(std::string_view text, int width, const TextFormat& format = {}) {
    return LayOutText(text, *Font::Display(), format, Vec2(width, 120));
}

TEST(TextLayoutTest, WrapsAtBlanksByTheAdvancesThatTheFontReports) {
    // A line may fill the width exactly. One unit less, as in the next check, sends the last word
    // on, and the blank at the break is dropped.
    EXPECT_EQ(Lines(LayOut("smash all cars", Width(U"smash all"))), "smash all|cars");
    EXPECT_EQ(Lines(LayOut("smash all cars", Width(U"smash all") - 1)), "smash|all cars");
    // A word wider than the box is broken between characters, and even at width 0 a line takes one
    // character, so the layout always gets on.
    EXPECT_EQ(Lines(LayOut("mmmm", Width(U"mmm"))), "mmm|m");
    EXPECT_EQ(Lines(LayOut("ab", 0)), "a|b");
    EXPECT_EQ(LayOut("smash all", 5000).extent.x, Width(U"smash all"));
    // The lines are "a", an empty one, "b" and the empty one that the last break opens. Empty text
    // has no line at all.
    EXPECT_EQ(LayOut("a\n\nb\n", 5000).lineCount, 4);
    EXPECT_EQ(LayOut("", 5000).lineCount, 0);
}

TEST(TextLayoutTest, BestFitTakesTheLargestSizeThatBreaksNoWord) {
    const TextFormat format{.size = 100, .bestFit = true};
    const int size = LayOut("Championship", 300, format).fontSize;
    // Fitting at this size and not at the next shows that it is the largest one.
    EXPECT_LE(Width(U"Championship", size), 300);
    EXPECT_GT(Width(U"Championship", size + 1), 300);
    // The size of the format is the upper limit, however much room is left, and minSize the lower
    // one, even where the word still does not fit.
    EXPECT_EQ(LayOut("Go", 300, format).fontSize, 100);
    EXPECT_EQ(LayOut("Championship", 5, format).fontSize, format.minSize);
}

TEST(TextLayoutTest, TagsNestAndAnythingElseIsText) {
    // The size ends before the bold that was opened inside it, so a closing tag ends its own kind
    // and not the innermost tag: "c" is back at 40 but still bold.
    const auto text = ParseMarkup("<size=20>a<b><color=\"#ff0000\">b</color></size>c</b><sprite=1>", 40, {});
    ASSERT_EQ(text.size(), 4U);
    EXPECT_EQ(std::tie(text[0].size, text[0].style, text[0].color), std::tuple(20, FontStyle::Normal, std::nullopt));
    EXPECT_EQ(std::tie(text[1].size, text[1].style, text[1].color), std::tuple(20, FontStyle::Bold, Colors::Red));
    EXPECT_EQ(std::tie(text[2].size, text[2].style, text[2].color), std::tuple(40, FontStyle::Bold, std::nullopt));
    EXPECT_EQ(text[3].sprite, 1);

    // A tag with a value that cannot be read stays in the text letter for letter. A closing tag
    // without an opening one disappears.
    for (const char* literal : {"a < b", "<size=big>", "<color=#12>", "<sprite=-1>", "<<", "<>"}) {
        EXPECT_EQ(Lines(LayOut(literal, 5000)), literal);
    }
    EXPECT_EQ(Lines(LayOut("</b></size>a", 5000)), "a");
    EXPECT_EQ(Lines(LayOut("<b>a", 5000, {.richText = false})), "<b>a");
}

TEST(TextLayoutTest, RightToLeftTextIsJoinedMirroredAndWrappedInReadingOrder) {
    // The direction mark is dropped, the letters are reversed, and the number keeps its order. The
    // brackets are mirrored, so they still enclose it, and the second line stays second.
    EXPECT_EQ(ToVisualOrder("\u200F\u05D0\u05D1 (12)\nab"), "(12) \u05D1\u05D0\nab");
    // Four letters become three glyphs, since lam and alef join into one, and each takes the form
    // that its place in the word asks for.
    EXPECT_EQ(ToVisualOrder("\u0633\u0644\u0627\u0645"), "\uFEE1\uFEFC\uFEB3");

    const std::string hebrew = "\u05D0\u05D1 \u05D2\u05D3";
    // Lines are broken in reading order before they are reversed. Reversing first would put the
    // last word on the first line.
    EXPECT_EQ(Lines(LayOut(hebrew, Width(U"\u05D0\u05D1 "))), "\u05D1\u05D0|\u05D3\u05D2");
    // Text marked as already in visual order must not be turned a second time.
    EXPECT_EQ(Lines(LayOut(hebrew, 5000, {.isVisualOrder = true})), hebrew);
}

TEST(FontTest, BorrowsWhatItLacksFromTheFallback) {
    constexpr char32_t Alef = 0x05D0;
    EXPECT_FALSE(Font::Display()->HasCharacter(Alef));
    // A borrowed glyph comes in the fallback's bold, although Normal was asked for. The last check
    // shows that bold and normal differ there, at least in width.
    EXPECT_EQ(Font::Display()->Rasterize(Alef, 40, FontStyle::Normal).coverage,
              Font::Fallback()->Rasterize(Alef, 40, FontStyle::Bold).coverage);
    EXPECT_GT(Font::Fallback()->Advance(U'm', 40, FontStyle::Bold), Font::Fallback()->Advance(U'm', 40));
}

using TextContentTest = CanvasTest;

TEST_F(TextContentTest, AMissingFontOrImageIsNamed) {
    ShowCanvas(R"([{"components": {"Text": {"font": "Nowhere Grotesque"}}}])");
    // A missing font is reported and the canvas still appears, while a missing sprite throws.
    ExpectError("Nowhere Grotesque");
    EXPECT_THAT([this] { ShowCanvas(R"([{"components": {"Image": {"sprite": "sprites/nothing"}}}])"); },
                testing::ThrowsMessage<std::exception>(testing::HasSubstr("sprites/nothing")));
}

TEST_F(TextContentTest, DamageNumbersRiseVanishAndStayWithinTheirPool) {
    const Ref<DamageNumber> source = Assets::LoadTemplate("ui/kit/damage_number")->Get<DamageNumber>();
    const Ref<DamageNumber> first = source->Spawn({0, 1, 5}, 41.6f, Colors::Red);
    EXPECT_EQ(first->Get<Text>()->GetText(), "42");
    // With the first one this uses up the pool, and the next spawn must take the oldest again.
    for (int i = 1; i < source->PoolSize(); ++i) EXPECT_NE(source->Spawn({}, 1, Colors::Red), first);
    EXPECT_EQ(source->Spawn({0, 1, 5}, 7, Colors::Red), first);

    // With time standing still the number must rise and vanish all the same, so it cannot depend
    // on scaled time.
    Time::SetScale(0);
    RunFor(0.5);
    EXPECT_GT(first->Owner().Position().y, 1.5f);
    RunFor(1);
    EXPECT_FALSE(first->Owner().IsActive());
    // A pooled number may be destroyed from outside. A full round of spawns must then still yield
    // live ones.
    first->Owner().DestroyNow();
    for (int i = 0; i < source->PoolSize(); ++i) EXPECT_TRUE(source->Spawn({}, 1, Colors::Red)->IsActiveAndEnabled());
}

}  // namespace
}  // namespace engine
