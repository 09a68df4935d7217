#pragma once

#include "engine/canvas/text/text.h"
#include "ui/localization/localized_label_controller.h"

namespace Halvenir::UI {

/// A text that follows the active language and fits itself into its rectangle.
class Label : public engine::Text, private Localization::Internal::ILocalizedLabel {
public:
    static void Describe(engine::Type<Label>& type);

    Label();

    /// Shows a literal text. Keys and parameters go through the controller.
    void SetText(std::string_view value) override { labelController.SetNonLocalizedText(std::string(value)); }
    Localization::Internal::LocalizedLabelController& Controller() { return labelController; }

    void SetFont(std::shared_ptr<engine::Font> value) override;
    int DefaultFontSize() const { return defaultFontSize; }
    void SetDefaultFontSize(int value);
    engine::Vec2 PreferredSize() const override;

    /// The text as a number, or 0. Numbers are read and written with a point, whatever the language.
    int IntContent() const;
    float FloatContent() const;
    void SetContent(int value);
    void SetContent(float value);

    /// Raised just before it turns to another font.
    engine::Event<Label&> FontChanged;

protected:
    virtual void UpdatedInternal() {}

    void OnCreate() override;
    void OnEnable() override { labelController.UpdateIfDirty(); }
    void OnDestroy() override { labelController.Deinitialize(); }
    void OnResized() override;

private:
    engine::TextFormat FullSizeFormat() const override;
    std::optional<engine::Vec2> MaximumSize() const override;
    bool IsActive() const override { return IsActiveAndEnabled(); }
    const engine::Object& Context() const override { return Owner(); }
    void Show(const std::string& visualText, const std::shared_ptr<engine::Font>& chosenFont, float scale) override;

    Localization::Internal::LocalizedLabelController labelController;
    /// Whether the controller shrinks and wraps the text, in place of the engine.
    bool fitToTransform = true;
    /// The size before any shrinking; 0 takes the text's own.
    int defaultFontSize = 0;
};

}  // namespace Halvenir::UI
