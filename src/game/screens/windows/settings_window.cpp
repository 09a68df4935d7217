/*
 * Keeps the quality and sound settings in stored properties and carries them over to the graphics,
 * the audio listener and the toggles. A change is written to its property first, and the Set
 * methods then read it back from there, so the same path serves a player's choice and the values
 * loaded at start. Until the player has picked a quality, a first run takes it from the device and
 * from the benchmark's stored result.
 */
#include "game/screens/windows/settings_window.h"

#include "data/data.h"
#include "engine/audio/audio_source.h"
#include "engine/canvas/controls/control.h"
#include "engine/content/content_node.h"
#include "engine/render/graphics.h"
#include "engine/render/screen_pass.h"
#include "engine/scene/scenes.h"
#include "game/ads/ads_manager.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/helpers/task_utils.h"
#include "states/benchmarking/benchmark.h"
#include "states/benchmarking/result_saver.h"

namespace UI::Windows {

namespace {

constexpr const char* VolumeTag = "GlobalVolume";
constexpr int VolumeSearchMilliseconds = 1000;
constexpr const char* FrameRateParameter = "FPS";

// Software drawing settles it at once. Otherwise the device is weak only if the benchmark has
// recorded "Low"; without a record it counts as strong and gets high quality.
bool IsWeakDevice() {
    using Benchmarking::ResultSaver;
    if (engine::Graphics::IsSoftwareDrawn()) return true;
    std::string mark;
    if (ResultSaver::HasRecord(FrameRateParameter)) ResultSaver::ReadRecord(FrameRateParameter, mark);
    return mark == "Low";
}

}  // namespace

void SettingsWindow::Describe(engine::Type<SettingsWindow>& type) {
    type.Base<PausingWindow>();
    type.Field("qualityToggle_ON", &SettingsWindow::qualityToggle_ON).Attribute(engine::Required{});
    type.Field("qualityToggle_OFF", &SettingsWindow::qualityToggle_OFF).Attribute(engine::Required{});
    type.Field("soundToggle_ON", &SettingsWindow::soundToggle_ON).Attribute(engine::Required{});
    type.Field("soundToggle_OFF", &SettingsWindow::soundToggle_OFF).Attribute(engine::Required{});
    type.Method("ChangeQuality", &SettingsWindow::ChangeQuality);
    type.Method("SoundOnOff", &SettingsWindow::SoundOnOff);
    type.Method("ShowConsent", &SettingsWindow::ShowConsent);
}

void SettingsWindow::Initialize() {
    // The properties must be fetched before the calls below, which read them without a null check.
    qualitySettings = Core::Data()->GetProperty<int>(GlobalString::QualitySettingsIdentifier, HighQuality);
    qualityPicked = Core::Data()->GetProperty<bool>(GlobalString::QualityPickedIdentifier, false);
    soundEnabled = Core::Data()->GetProperty<bool>(GlobalString::SoundStateIdentifier, true);
    SetSound();
    // After a choice or a counted first run, the stored quality stands and the benchmark is not
    // listened to.
    if (qualityPicked->Value() || Core::Data()->GetProperty<int>(GlobalString::Tutorial_firstRun)->Value() > 0) {
        SetQuality();
        return;
    }
    // Picks from what is known now, so that some quality is applied at once; the handler added
    // below picks again when the benchmark ends.
    ChooseFirstQuality();
    // On the very first start the benchmark may still be running.
    Benchmarking::Benchmark::FinishedBenchmark.Add(this, &SettingsWindow::ChooseFirstQuality);
}

void SettingsWindow::ChooseFirstQuality() {
    // Leaves qualityPicked alone, since this is not the player's choice and a later result may
    // replace it.
    StoreQuality(!IsWeakDevice());
}

int SettingsWindow::GetCurrentQuality() const {
    // Before Initialize there is no property yet, and the answer is high quality.
    return qualitySettings ? qualitySettings->Value() : HighQuality;
}

void SettingsWindow::ChangeQuality(bool high) {
    // A benchmark that ends later, or the next start, must not undo the player's choice.
    Benchmarking::Benchmark::FinishedBenchmark.RemoveAll(this);
    // This flag sends the next Initialize down the branch that applies the stored value.
    qualityPicked->SetValue(true);
    StoreQuality(high);
}

void SettingsWindow::StoreQuality(bool high) {
    qualitySettings->SetValue(high ? HighQuality : LowQuality);
    SetQuality();
}

void SettingsWindow::SetQuality(engine::Ref<engine::PostProcessVolume> volume) {
    // The task is not awaited, so a caller can't count on the volume, the event and the toggles
    // being up to date on return.
    ApplyQuality(volume);
}

engine::Task<> SettingsWindow::ApplyQuality(engine::Ref<engine::PostProcessVolume> volume) {
    using engine::Quality;
    engine::Graphics::SetQualityLevel(GetCurrentQuality() == HighQuality ? Quality::High : Quality::Low);
    // A caller that has the volume at hand spares the search, which waits for a tagged object to
    // turn up in the scenes.
    if (!volume) {
        const auto hasVolume = [] { return static_cast<bool>(engine::Scenes::FindTagged(VolumeTag)); };
        co_await TaskUtils::WaitUntil(hasVolume, VolumeSearchMilliseconds);
        volume = engine::Scenes::FindTagged(VolumeTag)->Get<engine::PostProcessVolume>();
    }
    // The setting is read anew after the wait, so a change made meanwhile wins, even in a call
    // that began before it.
    if (volume) volume->SetEnabled(GetCurrentQuality() == HighQuality);
    OnChangeQuality.Raise(GetCurrentQuality());
    SetQualityButtons();
}

void SettingsWindow::SetQualityButtons() {
    qualityToggle_ON->SetOnSilently(GetCurrentQuality() == HighQuality);
    qualityToggle_OFF->SetOnSilently(GetCurrentQuality() != HighQuality);
}

void SettingsWindow::SoundOnOff(bool enable) {
    soundEnabled->SetValue(enable);
    SetSound();
}

void SettingsWindow::SetSound() {
    // Mutes through the listener's volume, 0 or 1, so single sources need no change.
    engine::AudioListener::SetVolume(soundEnabled->Value() ? 1 : 0);
    SetSoundButtons();
}

void SettingsWindow::SetSoundButtons() {
    soundToggle_ON->SetOnSilently(soundEnabled->Value());
    soundToggle_OFF->SetOnSilently(!soundEnabled->Value());
}

void SettingsWindow::ShowConsent() {
    Managers::AdsManager::ShowConsentView();
}

}  // namespace UI::Windows
