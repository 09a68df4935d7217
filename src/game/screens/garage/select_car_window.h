#pragma once

#include <vector>

#include "engine/async/task.h"
#include "engine/audio/sounds.h"
#include "game/screens/widgets/button_state.h"
#include "ui/windows/window_kinds.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine

class SelectCarWindow;

/// One car of the roster. Every choice is paid with an ad, also that of a car that was chosen before.
class ButtonSelectCar final : public engine::Component {
public:
    static void Describe(engine::Type<ButtonSelectCar>& type);

    void Init(engine::Ref<SelectCarWindow> owner);
    engine::Task<> SelectCar();
    /// Shows whether its ad is ready, and whether it is the player's car.
    void UpdateButtonState();

    bool CheckIf_available() const;
    bool CheckIf_NeedUnlock() const;
    bool CheckIf_NeedUnlockRV() const;
    /// While a choice is under way in its window, it takes no presses, and looks it.
    void BlockPresses();
    void AllowPresses();

private:
    void Grant() const;
    void LookBlocked(bool state) const;

    bool buttonIsPressed = false;
    /// Its row in the roster.
    int index = 0;
    engine::Ref<engine::Button> button;
    /// Lock the card, and pale it, while it takes no presses.
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::Object> waitingMark;
    /// Active for the player's present car, and for any other while its ad is not ready.
    engine::Ref<engine::Object> selectedMark;
    engine::Ref<engine::Object> disabledMark;
    engine::SoundId grantedSound;
    engine::SoundId refusedSound;

    ButtonState currentButtonState = ButtonState::Disabled;
    engine::Ref<SelectCarWindow> window;
};

/// Lets the player choose the car for the coming runs.
class SelectCarWindow final : public Halvenir::UI::HudWindow {
public:
    static void Describe(engine::Type<SelectCarWindow>& type);

    void SetIsPressedOnButtons(bool state);
    void UpdateButtonsStage();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    std::vector<engine::Ref<ButtonSelectCar>> buttonList;
    /// The models and cameras that draw the cars' pictures. It is active only along with the window.
    engine::Ref<engine::Object> showroom;
};
