/*
 * Connects a text element to its label controller. Literal text, font changes and resizes go to
 * the controller, and Show takes the text, font and scale to draw. Show writes to the base Text
 * directly, so its results do not come back as new input.
 */
#include "ui/localization/label.h"

#include <charconv>

#include <fmt/format.h>

namespace Halvenir::UI {

namespace {

template <class Number>
Number ParseOrZero(const std::string& text) {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a number: "12" gives 12, while "12px", an empty text or a value out
    // of range gives 0. Reading end is valid even past the last character, since a std::string
    // ends in a null character.
    return error == std::errc() && *end == '\0' ? number : Number{};
}

}  // namespace

void Label::Describe(engine::Type<Label>& type) {
    type.Base<Text>();
    type.Field("labelController", &Label::labelController);
    type.Field("fitToTransform", &Label::fitToTransform);
    type.Field("defaultFontSize", &Label::defaultFontSize);
}

Label::Label() {
    engine::TextFormat format = Format();
    format.richText = false;
    format.isVisualOrder = true;
    SetFormat(format);
}

void Label::OnCreate() {
    if (defaultFontSize <= 0) defaultFontSize = FontSize();
    if (fitToTransform) {
        engine::TextFormat format = Format();
        format.wraps = false;
        format.bestFit = false;
        SetFormat(format);
    }
    labelController.Initialize(*this, GetFont());
}

void Label::OnResized() {
    Text::OnResized();
    labelController.MarkDirty();
}

void Label::SetFont(std::shared_ptr<engine::Font> value) {
    Text::SetFont(std::move(value));
    labelController.SetInitialFont(GetFont());
}

void Label::SetDefaultFontSize(int value) {
    if (std::exchange(defaultFontSize, value) != value) labelController.MarkDirty();
}

engine::Vec2 Label::PreferredSize() const {
    return fitToTransform ? glm::max(Text::PreferredSize(), labelController.PreferredSize()) : Text::PreferredSize();
}

int Label::IntContent() const {
    return ParseOrZero<int>(GetText());
}

float Label::FloatContent() const {
    return ParseOrZero<float>(GetText());
}

void Label::SetContent(int value) {
    SetText(fmt::to_string(value));
}

void Label::SetContent(float value) {
    SetText(fmt::to_string(value));
}

engine::TextFormat Label::FullSizeFormat() const {
    engine::TextFormat format = Format();
    // Show may already have shrunk the current size, so this starts from the default and shrinking
    // does not build up.
    format.size = defaultFontSize;
    return format;
}

std::optional<engine::Vec2> Label::MaximumSize() const {
    return fitToTransform ? std::optional(Area().Size()) : std::nullopt;
}

void Label::Show(const std::string& visualText, const std::shared_ptr<engine::Font>& chosenFont, float scale) {
    if (chosenFont != GetFont()) {
        FontChanged.Raise(*this);
        // The base setter is called because Label::SetFont would make the chosen font the
        // controller's initial one.
        Text::SetFont(chosenFont);
    }
    // Rounds down: a default size of 30 at scale 0.75 gives 22.5 and is set as 22.
    SetFontSize(engine::FloorToInt(static_cast<float>(defaultFontSize) * scale));
    Text::SetText(visualText);
    UpdatedInternal();
}

}  // namespace Halvenir::UI
