#pragma once

#include "engine/canvas/graphic.h"
#include "engine/canvas/sprite.h"
#include "engine/canvas/text/text_layout.h"

namespace engine {

/// The side of its rectangle that a text sets to its own extent.
enum class TextSizing { None, Width, Height };

/// Shows a text in its rectangle, and reaches out of it when it is too large. It lets the pointer through.
class Text : public Graphic {
public:
    static void Describe(Type<Text>& type);

    Text() { SetCatchesPointer(false); }

    /// The text that is drawn, with its tags.
    const std::string& GetText() const { return text; }
    /// A subclass that works on the text first hands its result to `Text::SetText`.
    virtual void SetText(std::string_view value);
    std::shared_ptr<Font> GetFont() const;
    virtual void SetFont(std::shared_ptr<Font> value);
    TextFormat Format() const;
    void SetFormat(const TextFormat& format);
    int FontSize() const { return size; }
    void SetFontSize(int value);
    void SetOutline(float width, const Color& color);

    /// Where the characters stand now. It is worked out again only after a change.
    const TextLayout& Layout() const;
    int LineCount() const { return Layout().lineCount; }
    /// The width of the text without wrapping, and its height in the rectangle's width, both at its full size.
    virtual Vec2 PreferredSize() const;

    void Paint(QuadPainter& painter) const override;

protected:
    void OnAttach() override;
    void OnResized() override;
    /// Lays the text out again, and sizes the rectangle if it is meant to.
    void Invalidate();

private:
    void SetTextFromContent(const std::string& value) { SetText(value); }
    void PaintCharacters(QuadPainter& painter, Vec2 origin, float growth, std::optional<Color> flatColor) const;
    void PaintSprite(QuadPainter& painter, std::size_t index, const Rect& area) const;

    std::string text;
    /// The name of the font; empty for the display face.
    std::string font;
    int size = TextFormat().size;
    FontStyle style = FontStyle::Normal;
    Alignment alignment = Alignment::Center;
    float lineSpacing = 1;
    bool wraps = true;
    bool bestFit = false;
    int minSize = TextFormat().minSize;
    bool richText = true;
    bool isVisualOrder = false;
    TextSizing sizing = TextSizing::None;
    float outline = 0;
    Color outlineColor = Colors::Black;
    /// How far the shadow falls; it has none at zero.
    Vec2 shadow;
    /// Without one the shadow has the outline's colour.
    std::optional<Color> shadowColor;
    /// The pictures of the sprite tags.
    std::vector<std::shared_ptr<Sprite>> sprites;

    mutable std::shared_ptr<Font> foundFont;
    mutable std::optional<TextLayout> layout;
};

}  // namespace engine
