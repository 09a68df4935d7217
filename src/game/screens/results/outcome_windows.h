#pragma once

#include "ui/windows/window_kinds.h"

namespace engine {
struct SoundId;
}

namespace UI::Windows {

/// Plays the sound of an outcome where the player's car stands.
void PlayAtPlayer(const engine::SoundId& sound);

/// A plain notice of a win. In the game as it ships the end screen does its work.
class WinWindow final : public Halvenir::UI::StandardWindow {
public:
    static void Describe(engine::Type<WinWindow>& type);

    void ShowThisWindow() { Show(); }

private:
    void OnShown() override;
};

/// A plain notice of a loss. In the game as it ships the end screen does its work.
class FailWindow final : public Halvenir::UI::StandardWindow {
public:
    static void Describe(engine::Type<FailWindow>& type);

    /// Adds the whole part of the value to the default currency.
    void AddCurrency(float value);
};

}  // namespace UI::Windows
