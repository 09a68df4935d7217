#pragma once

#include "core/utility/text_utility.h"
#include "engine/canvas/text/text_layout.h"
#include "ui/localization/localization.h"

namespace engine {
class Object;
}

namespace Halvenir::Localization::Internal {

class Paragraph;

enum class WrapMode { NotAllowed, Allowed };

/// What the layout needs of a text component.
class ILocalizedLabel {
public:
    virtual ~ILocalizedLabel() = default;

    /// The size in it is the one before any shrinking.
    virtual engine::TextFormat FullSizeFormat() const = 0;
    /// The box to fit; none for a label that does not shrink or wrap.
    virtual std::optional<engine::Vec2> MaximumSize() const = 0;
    virtual bool IsActive() const = 0;
    virtual const engine::Object& Context() const = 0;
    /// The text is in the order in which it is drawn.
    virtual void Show(const std::string& text, const std::shared_ptr<engine::Font>& font, float scale) = 0;
};

/// Turns a key or a literal text, with its parameters, into what a label draws: translated, in the right case and
/// order, in a font that has its letters, and wrapped so that it must shrink the least. Each change lays it out at
/// once.
class LocalizedLabelController final : public engine::Tracked, public ILanguageChangeObserver {
public:
    static void Describe(engine::Type<LocalizedLabelController>& type);

    void Initialize(ILocalizedLabel& ownLabel, std::shared_ptr<engine::Font> font);
    void Deinitialize() { UnregisterFromLanguageChanges(); }

    // Parameters beyond those that are given keep their values.
    void SetText(std::string key, Parameters values = {});
    void SetNonLocalizedText(std::string text, Parameters values = {});
    void SetParameters(Parameters values);
    void SetParameterValue(int index, std::string value);
    void SetInitialFont(std::shared_ptr<engine::Font> font);

    /// Call it after changing one of the fields below.
    void MarkDirty();
    /// Does nothing, and stays dirty, while the label is inactive or the framework has not started.
    void UpdateIfDirty();
    void OnLanguageChanged() override { MarkDirty(); }

    /// Of the text as it is wrapped, at its full size.
    engine::Vec2 PreferredSize() const { return preferredSize; }
    bool UsingReplacementFont() const { return currentFont != initialFont; }

    WrapMode wrapMode = WrapMode::NotAllowed;
    /// 0 or less is no limit.
    int maxWrapLines = 0;
    bool useNonLocalizedTextInput = false;
    std::string nonLocalizedText;
    bool useLanguageFontForNonLocalized = false;
    std::string localizedStringKey;
    std::vector<std::string> parameters;
    Utility::TextCaseFormat caseFormat = Utility::TextCaseFormat::Raw;

private:
    /// One way of setting the text.
    struct Fit {
        /// None for the text's own lines.
        std::optional<int> wrapWidth;
        engine::Vec2 size;
        float scale = 1;
    };

    std::shared_ptr<engine::Font> ChooseFont(const std::string& visualText) const;
    Fit FindBestFit(const Paragraph& paragraph, const engine::TextFormat& format) const;

    ILocalizedLabel* label = nullptr;
    std::shared_ptr<engine::Font> initialFont;
    std::shared_ptr<engine::Font> currentFont;
    engine::Vec2 preferredSize;
    bool isDirty = true;
};

}  // namespace Halvenir::Localization::Internal
