/*
 * Plays outcome sounds at the player's car, for EndWindow as well as WinWindow, and holds the
 * small windows that announce a win or a loss.
 */
#include "game/screens/results/outcome_windows.h"

#include "core/core.h"
#include "engine/audio/audio_source.h"
#include "engine/math/scalar.h"
#include "game/flow/audio/sound_bank_so.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/level/level_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "store/store.h"

namespace UI::Windows {

void PlayAtPlayer(const engine::SoundId& sound) {
    // Silent while there is no level or no player in it, as there is then no place to play at.
    const auto level = Managers::LevelManager::Instance;
    if (level && level->GetPlayer()) engine::Sounds::Play(sound, level->GetPlayer()->Owner().Position());
}

void WinWindow::Describe(engine::Type<WinWindow>& type) {
    type.Base<StandardWindow>();
    type.Method("ShowThisWindow", &WinWindow::ShowThisWindow);
}

void WinWindow::OnShown() {
    StandardWindow::OnShown();
    // Skips the sound while the listener is paused.
    if (!engine::AudioListener::IsPaused()) PlayAtPlayer(GameManager::Instance->SoundBank()->WinSound());
}

void FailWindow::Describe(engine::Type<FailWindow>& type) {
    type.Base<StandardWindow>();
    type.Method("AddCurrency", &FailWindow::AddCurrency);
}

void FailWindow::AddCurrency(float value) {
    // The fraction is dropped: 12.9 adds 12.
    Core::Store()->AddCurrency(engine::ToInt<std::int64_t>(value));
}

}  // namespace UI::Windows
