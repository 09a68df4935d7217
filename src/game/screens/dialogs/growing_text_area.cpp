/*
 * Sets a text area's height from its number of lines, on top of init_DialogHeight, which the
 * derived class has to fill in before the first fit.
 */
#include "game/screens/dialogs/growing_text_area.h"

#include "engine/canvas/text/text.h"

void GrowingTextArea::Describe(engine::Type<GrowingTextArea>& type) {
    type.Abstract();
    type.Field("useLinesExtend", &GrowingTextArea::useLinesExtend);
    type.Field("extendAboveLine", &GrowingTextArea::extendAboveLine);
    type.Field("extraHeightPerLine", &GrowingTextArea::extraHeightPerLine);
}

void GrowingTextArea::FitToLines(engine::Rectangle& area, const engine::Text& text) const {
    if (!useLinesExtend) return;
    // With the default values, five lines are two too many and add 100 to the height. Three or
    // fewer add nothing, which also shrinks an area that had grown.
    const int extraLines = std::max(text.LineCount() - extendAboveLine, 0);
    area.SetSize({area.Size().x, init_DialogHeight + static_cast<float>(extraLines * extraHeightPerLine)});
}
