/*
 * Lays out a label's text again whenever its content, font or language changes. The setters and
 * the language callback end in MarkDirty, which runs the layout at once if it can and otherwise
 * leaves it pending for a later UpdateIfDirty. One layout formats the text, sets its case, picks a
 * font, lets Paragraph measure the words, searches for the wrap width that shrinks them least and
 * hands the result to the label. Initialize has to come first, because without a label and a font
 * the layout returns early.
 */
#include "ui/localization/localized_label_controller.h"

#include "core/core.h"
#include "core/utility/font_utility.h"
#include "engine/platform/device.h"
#include "ui/localization/localized_text.h"
#include "ui/localization/paragraph.h"

namespace Halvenir::Localization::Internal {

using Utility::TextUtility;

namespace {

/// By how many font units each try of the wrap search narrows the lines.
constexpr int WrapStep = 6;

// Null both without the localization service and when the service has no active language, so
// callers need only one check.
const Language* ActiveLanguage() {
    const auto localization = Core::Localization();
    return localization ? localization->ActiveLanguage() : nullptr;
}

}  // namespace

void LocalizedLabelController::Describe(engine::Type<LocalizedLabelController>& type) {
    using Self = LocalizedLabelController;
    type.Field("wrapMode", &Self::wrapMode);
    type.Field("maxWrapLines", &Self::maxWrapLines);
    type.Field("useNonLocalizedTextInput", &Self::useNonLocalizedTextInput);
    type.Field("nonLocalizedText", &Self::nonLocalizedText);
    type.Field("useLanguageFontForNonLocalized", &Self::useLanguageFontForNonLocalized);
    type.Field("localizedStringKey", &Self::localizedStringKey).FormerName("localeKey");
    type.Field("parameters", &Self::parameters);
    type.Field("caseFormat", &Self::caseFormat);
}

void LocalizedLabelController::Initialize(ILocalizedLabel& ownLabel, std::shared_ptr<engine::Font> font) {
    label = &ownLabel;
    // Both fonts start out equal, so UsingReplacementFont stays false until a layout picks another
    // one.
    currentFont = initialFont = std::move(font);
    RegisterToLanguageChanges();
    // A label may be enabled before the framework has started, or live through its restart.
    Core::InitializationSucceeded.Add(this, &LocalizedLabelController::MarkDirty);
}

void LocalizedLabelController::SetText(std::string key, Parameters values) {
    // The mode and the text are set before SetParameters, since that call lays the label out
    // immediately.
    useNonLocalizedTextInput = false;
    localizedStringKey = std::move(key);
    SetParameters(values);
}

void LocalizedLabelController::SetNonLocalizedText(std::string text, Parameters values) {
    useNonLocalizedTextInput = true;
    nonLocalizedText = std::move(text);
    SetParameters(values);
}

void LocalizedLabelController::SetParameters(Parameters values) {
    // The list never shrinks here. With three parameters held and one given, only the first is
    // replaced; with one held and three given, it grows to three.
    parameters.resize(std::max(parameters.size(), values.size()));
    std::ranges::copy(values, parameters.begin());
    MarkDirty();
}

void LocalizedLabelController::SetParameterValue(int index, std::string value) {
    if (!MakeRoomForParameter(parameters, index)) return;
    parameters[index] = std::move(value);
    MarkDirty();
}

void LocalizedLabelController::SetInitialFont(std::shared_ptr<engine::Font> font) {
    currentFont = initialFont = std::move(font);
    MarkDirty();
}

void LocalizedLabelController::MarkDirty() {
    isDirty = true;
    UpdateIfDirty();
}

void LocalizedLabelController::UpdateIfDirty() {
    // Each early return leaves isDirty set, so the pending change is picked up by the next call
    // once the condition is met.
    if (!isDirty || !label || !label->IsActive() || !initialFont) return;
    // This comes before the check that the framework is up, so an active label that has to wait is
    // still asked to register.
    RegisterToLanguageChanges();
    if (!Core::IsInitialized()) return;

    const LocalizedEntry entry{!useNonLocalizedTextInput, localizedStringKey, nonLocalizedText};
    const std::string culture = ActiveLanguage() ? ActiveLanguage()->CultureInfo() : engine::Device::Culture();
    // The case is changed before anything is measured, because capitals and small letters differ
    // in width. Without an active language the device's culture decides the case rules.
    const std::string text =
        TextUtility::ToCase(entry.Format(parameters, "label using translated", &label->Context()), caseFormat, culture);
    const bool isRightToLeft = TextUtility::IsAnyCharacterRightToLeft(text);
    // The font is checked against the text in drawing order, the form that Show receives. An empty
    // text keeps the font of the layout before.
    if (!text.empty()) currentFont = ChooseFont(isRightToLeft ? ApplyBiDi(text) : text);

    const engine::TextFormat format = label->FullSizeFormat();
    // The paragraph takes the text in reading order, since lines must be broken before they are
    // reordered for drawing. It keeps views into `text`, which therefore has to live until Compose
    // is done.
    const Paragraph paragraph(text, {*currentFont, format.size, format.style, format.richText});
    const Fit fit = text.empty() ? Fit() : FindBestFit(paragraph, format);
    const std::string output = paragraph.Compose(fit.wrapWidth);
    preferredSize = fit.size;
    // Cleared before Show, so that a change made from within Show is not wiped out afterwards.
    isDirty = false;
    label->Show(isRightToLeft ? ApplyBiDi(output) : output, currentFont, fit.scale);
}

std::shared_ptr<engine::Font> LocalizedLabelController::ChooseFont(const std::string& visualText) const {
    // A literal text follows the language's font only on request; otherwise its font is chosen by
    // the letters it contains.
    const bool followsLanguage = ActiveLanguage() && (!useNonLocalizedTextInput || useLanguageFontForNonLocalized);
    return followsLanguage ? Core::Localization()->ValidateFontForCurrentLanguage(initialFont)
                           : Utility::FontUtility::ValidateText(initialFont, visualText);
}

LocalizedLabelController::Fit LocalizedLabelController::FindBestFit(const Paragraph& paragraph,
                                                                    const engine::TextFormat& format) const {
    const float offset = Core::Localization() ? Core::Localization()->LineHeightOffset(*currentFont) : 1;
    // The font's line height applies at BaseSize, so it is scaled to the label's size: at twice
    // BaseSize it doubles.
    const float lineHeight = (currentFont->LineHeight() + offset) / engine::Font::BaseSize *
                             static_cast<float>(format.size) * format.lineSpacing;
    const std::optional<engine::Vec2> box = label->MaximumSize();
    const auto fitOf = [&](std::optional<int> width, const Paragraph::Shape& shape) {
        const engine::Vec2 size(shape.widestLine, lineHeight * static_cast<float>(shape.lines));
        // The factor by which one side must shrink: 200 units needed in a room of 50 give 0.25,
        // and a side that fits gives 1. The tighter side then decides the scale.
        const auto share = [](float room, float needed) { return needed > room ? std::max(room, 0.0f) / needed : 1; };
        return Fit{width, size, box ? std::min(share(box->x, size.x), share(box->y, size.y)) : 1};
    };

    const Paragraph::Shape unwrapped = paragraph.Measure(std::nullopt);
    Fit best = fitOf(std::nullopt, unwrapped);
    if (wrapMode == WrapMode::NotAllowed) return best;

    // A narrower try can be worse because a new line adds height at once, while the gain in width
    // may come some steps later. With a longest word of 20 units, patience is 20 / 6 + 1 = 4, so
    // the fifth worse try since the last improvement ends the search.
    const int patience = paragraph.LongestWordLength() / WrapStep + 1;
    int worseTries = 0;
    int width = unwrapped.longestLineLength - WrapStep;
    // Widths stay more than one step above the longest word: if that is 40 units, 47 is the
    // narrowest that can be tried.
    while (best.scale < 1 && width > paragraph.LongestWordLength() + WrapStep && worseTries <= patience) {
        const Paragraph::Shape shape = paragraph.Measure(width);
        // Narrower widths need at least as many lines, so no later try could meet the limit.
        if (maxWrapLines > 0 && shape.lines > maxWrapLines) break;
        const Fit fit = fitOf(width, shape);
        if (fit.scale < best.scale) ++worseTries;
        // On a tie the earlier, wider fit is kept.
        if (fit.scale > best.scale) {
            best = fit;
            worseTries = 0;
        }
        // Widths down to the longest line break the text in the same places, so they are skipped.
        // If a try at 294 has a longest line of 251, the next one is at 245.
        width = std::min(shape.longestLineLength, width) - WrapStep;
    }
    return best;
}

}  // namespace Halvenir::Localization::Internal
