#pragma once

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "game/flow/progress/level_presentation.h"

namespace engine {
class Graphic;
}

namespace UI {

/// The tones in which the screens of one level type are painted.
struct ColorStyle {
    enum class ColorTone : std::int32_t { Dark = 0, Label = 1, Light = 2, Normal = 3 };

    static void Describe(engine::Type<ColorStyle>& type);

    /// Throws for a tone outside the enumeration.
    engine::Color GetColor(ColorTone tone) const;

    std::string levelType;
    engine::Color dark;
    engine::Color normal;
    engine::Color label;
    engine::Color light;
};

/// Paints its own graphic in one tone of a style.
class GraphicStyle final : public engine::Component {
public:
    static void Describe(engine::Type<GraphicStyle>& type);

    void UpdateColor(const ColorStyle& style);

private:
    engine::Ref<engine::Graphic> Graphic();

    ColorStyle::ColorTone colorTone = ColorStyle::ColorTone::Dark;
    engine::Ref<engine::Graphic> cachedGraphic;
};

}  // namespace UI

namespace Levels::UI {

/// Leaves the first word of a text on a line of its own, and writes the rest below it in a smaller size.
class FirstWordUntouchedRestInSmallerSize final : public engine::Component, public Data::ITextFormatter {
public:
    static void Describe(engine::Type<FirstWordUntouchedRestInSmallerSize>& type);

    /// A text that does not begin with a word comes back as it was. Every later copy of the first word goes.
    std::string Format(const std::string& input) override;

private:
    int smallSize = 0;
};

}  // namespace Levels::UI
