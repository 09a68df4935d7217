/*
 * Two overlays for slow motion, a window and a panel, that let a touch end it. Showing can
 * register DisableSlowMotion for the touch button; the touch then unregisters it and tells the
 * player's slow motion system to stop. Neither handler hides its overlay itself. The window plays
 * its child effects forwards and backwards, while the panel leaves its look to an animator.
 */
#include "game/screens/windows/slow_motion_overlays.h"

#include "engine/animation/animator.h"
#include "game/flow/input/ui_input_system.h"
#include "game/flow/level/level_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/drama/slow_motion_system.h"
#include "ui/effects/effect.h"

namespace {

/// Binds the overlay's `DisableSlowMotion` to the screen's touch button, at most once.
template <class Overlay>
void ListenForTouch(Overlay* overlay, bool isListening) {
    using namespace UI_InputSystem::Base;
    // Removing comes first in both cases, so showing twice in a row still leaves one registration.
    UIInputSystem::ME->RemoveOnTouchEvent(ButtonAction::OnTouch, overlay, &Overlay::DisableSlowMotion);
    if (isListening) UIInputSystem::ME->AddOnTouchEvent(ButtonAction::OnTouch, overlay, &Overlay::DisableSlowMotion);
}

// Needs a running level with a player in it, as no link of this chain is checked for null.
SlowMotionSystem& PlayerSlowMotion() {
    return *Managers::LevelManager::Instance->GetPlayer()->GetSlowMotionSystem();
}

}  // namespace

namespace UI::Windows {

void SlowMotionWindow::Describe(engine::Type<SlowMotionWindow>& type) {
    type.Base<HudWindow>();
}

void SlowMotionWindow::Initialize() {
    // Gathered once, so effects added under the window later are not played.
    effects = Owner().GetAllInChildren<Halvenir::Effects::Effect>();
}

void SlowMotionWindow::OnWillShow() {
    HudWindow::OnWillShow();
    for (const auto& effect : effects) effect->Play();
}

void SlowMotionWindow::OnWillHide() {
    HudWindow::OnWillHide();
    for (const auto& effect : effects) effect->PlayReverse();
}

void SlowMotionWindow::ShowPanel(bool state, bool addEvents) {
    // Without addEvents the listener stays as it was, whichever way the panel goes.
    if (addEvents) ListenForTouch(this, state);
    if (state) {
        Show();
    } else {
        Hide();
    }
}

void SlowMotionWindow::DisableSlowMotion() {
    // Unregistered before the stop, so one showing passes on one touch.
    ListenForTouch(this, false);
    PlayerSlowMotion().StopSlowMotion(true);
}

}  // namespace UI::Windows

void PanelSlowMotion::Describe(engine::Type<PanelSlowMotion>& type) {
    type.Base<Panel>();
    type.Field("animator", &PanelSlowMotion::animator);
    type.Field("buttonTrigger", &PanelSlowMotion::buttonTrigger);
}

void PanelSlowMotion::ShowPanel(bool state) {
    // The button goes on showing as well as on hiding, so each showing starts without it.
    HideButton();
    // It stays active when it hides: its animation takes it away.
    if (state) Owner().SetActive(true);
    animator->SetTrigger(state ? "Show" : "Hide");
    ListenForTouch(this, state);
}

void PanelSlowMotion::DisableSlowMotion() {
    ListenForTouch(this, false);
    PlayerSlowMotion().DisableSlowMotion_OnSkip();
}

void PanelSlowMotion::HideButton() {
    if (buttonTrigger) buttonTrigger->SetActive(false);
}
