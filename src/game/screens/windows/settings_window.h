#pragma once

#include <memory>

#include "game/screens/windows/popups.h"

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
class SettingsWindow final : public PausingWindow {
public:
    static constexpr int LowQuality = 0;
    static constexpr int HighQuality = 1;

    static void Describe(engine::Type<SettingsWindow>& type);

    /// With the quality, each time that it has been applied.
    engine::Event<int> OnChangeQuality;

    /// High until the window has been initialized.
    int GetCurrentQuality() const;
    /// The player's choice, which no benchmark overrides from then on.
    void ChangeQuality(bool high);
    /// Applies the stored quality. Without a volume it takes the one tagged "GlobalVolume", and waits for that.
    void SetQuality(engine::Ref<engine::PostProcessVolume> volume = nullptr);
    void SoundOnOff(bool enable);
    void SetSound();
    void SetSoundButtons();
    void SetQualityButtons();
    void ShowConsent();

private:
    void Initialize() override;

    void ChooseFirstQuality();
    void StoreQuality(bool high);
    engine::Task<> ApplyQuality(engine::Ref<engine::PostProcessVolume> volume);

    engine::Ref<engine::Toggle> qualityToggle_ON;
    engine::Ref<engine::Toggle> qualityToggle_OFF;
    engine::Ref<engine::Toggle> soundToggle_ON;
    engine::Ref<engine::Toggle> soundToggle_OFF;

    std::shared_ptr<Halvenir::SmartProperty<int>> qualitySettings;
    std::shared_ptr<Halvenir::SmartProperty<bool>> qualityPicked;
    std::shared_ptr<Halvenir::SmartProperty<bool>> soundEnabled;
};

}  // namespace UI::Windows
