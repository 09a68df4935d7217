#include "engine/canvas/text/text.h"

#include "engine/canvas/paint/quad_painter.h"

namespace engine {

void Text::Describe(Type<Text>& type) {
    type.Base<Graphic>();
    type.Field("text", &Text::text);
    type.Field("font", &Text::font);
    type.Field("size", &Text::size);
    type.Field("style", &Text::style);
    type.Field("alignment", &Text::alignment);
    type.Field("lineSpacing", &Text::lineSpacing);
    type.Field("wraps", &Text::wraps);
    type.Field("bestFit", &Text::bestFit);
    type.Field("minSize", &Text::minSize);
    type.Field("richText", &Text::richText);
    type.Field("sizing", &Text::sizing);
    type.Field("outline", &Text::outline);
    type.Field("outlineColor", &Text::outlineColor);
    type.Field("shadow", &Text::shadow);
    type.Field("shadowColor", &Text::shadowColor);
    type.Field("sprites", &Text::sprites);
    type.Method("SetText", &Text::SetTextFromContent);
}

void Text::SetText(std::string_view value) {
    if (text == value) return;
    text = value;
    Invalidate();
}

std::shared_ptr<Font> Text::GetFont() const {
    if (!foundFont) foundFont = font.empty() ? Font::Display() : Font::Find(font);
    return foundFont;
}

void Text::SetFont(std::shared_ptr<Font> value) {
    font = value ? value->Name() : "";
    foundFont = std::move(value);
    Invalidate();
}

TextFormat Text::Format() const {
    return {size, style, alignment, lineSpacing, wraps, bestFit, minSize, richText, isVisualOrder};
}

void Text::SetFormat(const TextFormat& format) {
    size = format.size;
    style = format.style;
    alignment = format.alignment;
    lineSpacing = format.lineSpacing;
    wraps = format.wraps;
    bestFit = format.bestFit;
    minSize = format.minSize;
    richText = format.richText;
    isVisualOrder = format.isVisualOrder;
    Invalidate();
}

void Text::SetFontSize(int value) {
    if (std::exchange(size, value) != value) Invalidate();
}

void Text::SetOutline(float width, const Color& color) {
    outline = width;
    outlineColor = color;
}

const TextLayout& Text::Layout() const {
    if (!layout) layout = LayOutText(text, *GetFont(), Format(), Area().Size());
    return *layout;
}

Vec2 Text::PreferredSize() const {
    TextFormat format = Format();
    format.bestFit = false;
    const float height = LayOutText(text, *GetFont(), format, Area().Size()).extent.y;
    format.wraps = false;
    return {LayOutText(text, *GetFont(), format, Area().Size()).extent.x, height};
}

void Text::OnAttach() {
    Graphic::OnAttach();
    // A missing font is reported when its text is loaded, not when that first shows.
    if (!font.empty()) GetFont();
    Invalidate();
}

void Text::OnResized() {
    Invalidate();
}

void Text::Invalidate() {
    layout.reset();
    if (sizing == TextSizing::None || !GetRectangle()) return;
    const int axis = sizing == TextSizing::Width ? 0 : 1;
    Vec2 wanted = Area().Size();
    wanted[axis] = Text::PreferredSize()[axis];
    if (!Approximately(wanted[axis], Area().Size()[axis])) GetRectangle()->SetSize(wanted);
}

void Text::Paint(QuadPainter& painter) const {
    if (text.empty() || GetColor().a <= 0) return;
    // The outline and the shadow shrink along with a text that best fit has shrunk.
    const float shrinkage = static_cast<float>(Layout().fontSize) / static_cast<float>(std::max(size, 1));
    const float growth = outline / static_cast<float>(std::max(size, 1));
    // They show through a faded text and would darken it, so they fade sooner.
    const float fade = GetColor().a * GetColor().a * painter.tint.a;
    const auto faded = [fade](const Color& color) { return color.WithAlpha(color.a * fade); };
    if (shadow != Vec2(0)) {
        PaintCharacters(painter, Area().min + shadow * shrinkage, growth, faded(shadowColor.value_or(outlineColor)));
    }
    if (outline > 0) PaintCharacters(painter, Area().min, growth, faded(outlineColor));
    PaintCharacters(painter, Area().min, 0, std::nullopt);
}

void Text::PaintCharacters(QuadPainter& painter, Vec2 origin, float growth, std::optional<Color> flatColor) const {
    const std::shared_ptr<Font> face = GetFont();
    for (const auto& [character, pen] : Layout().characters) {
        const auto em = static_cast<float>(character.size);
        if (character.sprite) {
            const Vec2 middle = origin + pen + Vec2(em, face->CapitalHeight(character.size)) / 2.0f;
            if (!flatColor) PaintSprite(painter, *character.sprite, {middle - em / 2, middle + em / 2});
            continue;
        }
        const Atlas::Glyph& glyph =
            painter.GetAtlas().Find(face, character.code, character.style, em * painter.PixelsPerUnit(), growth);
        const Color own = character.color ? character.color->WithAlpha(character.color->a * Alpha()) : GetColor();
        const Rect area{origin + pen + glyph.area.min * em, origin + pen + glyph.area.max * em};
        painter.Paint(area, glyph.region, flatColor.value_or(own));
    }
}

void Text::PaintSprite(QuadPainter& painter, std::size_t index, const Rect& area) const {
    if (index >= sprites.size() || !sprites[index]) return;
    const float pixelsPerUnit = painter.PixelsPerUnit() * area.Height() / sprites[index]->Size().y;
    painter.Paint(area, painter.GetAtlas().Find(sprites[index], pixelsPerUnit), Colors::White.WithAlpha(Alpha()));
}

}  // namespace engine
