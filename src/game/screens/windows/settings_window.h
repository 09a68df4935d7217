/*
 * Declares the settings popup, which pauses the game like its base class and also serves other
 * code as IQualitySettings. The setters that take a value store it; those without one bring the
 * game or the toggles in line with what is stored.
 */
#pragma once

#include <memory>

#include "game/screens/windows/popups.h"
#include "game/vehicles/shared/quality_settings.h"

namespace engine {
class PostProcessVolume;
class Toggle;
}  // namespace engine

namespace Halvenir {
template <class T>
class SmartProperty;
}

namespace UI::Windows {

/// The popup that owns the stored quality and sound settings.
class SettingsWindow final : public PausingWindow, public IQualitySettings {
public:
    static void Describe(engine::Type<SettingsWindow>& type);

    int GetCurrentQuality() const override;
    /// The player's choice, which no benchmark overrides from then on.
    void ChangeQuality(bool high);
    // Applies the stored quality. Without a volume, the one in the scene is searched for by its
    // tag.
    void SetQuality(engine::Ref<engine::PostProcessVolume> volume = nullptr) override;
    void SoundOnOff(bool enable);
    void SetSound();
    void SetSoundButtons();
    void SetQualityButtons();
    void ShowConsent();

private:
    void Initialize() override;

    void ChooseFirstQuality();
    // Stores and applies a quality without marking it as the player's choice.
    void StoreQuality(bool high);
    engine::Task<> ApplyQuality(engine::Ref<engine::PostProcessVolume> volume);

    engine::Ref<engine::Toggle> qualityToggle_ON;
    engine::Ref<engine::Toggle> qualityToggle_OFF;
    engine::Ref<engine::Toggle> soundToggle_ON;
    engine::Ref<engine::Toggle> soundToggle_OFF;

    std::shared_ptr<Halvenir::SmartProperty<int>> qualitySettings;
    // Once true, the quality is no longer derived from the device at start.
    std::shared_ptr<Halvenir::SmartProperty<bool>> qualityPicked;
    std::shared_ptr<Halvenir::SmartProperty<bool>> soundEnabled;
};

}  // namespace UI::Windows
