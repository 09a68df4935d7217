#pragma once

#include "engine/reflection/type.h"

namespace engine {
class Rectangle;
class Text;
}  // namespace engine

/// The base of the dialogs, whose text areas can grow with the number of lines in them.
class GrowingTextArea {
public:
    static void Describe(engine::Type<GrowingTextArea>& type);

protected:
    /// The area keeps its width.
    void FitToLines(engine::Rectangle& area, const engine::Text& text) const;

    float init_DialogHeight = 0;

private:
    bool useLinesExtend = false;
    /// The lines that fit without growing.
    int extendAboveLine = 3;
    int extraHeightPerLine = 50;
};
