/*
 * Gives the shared conversation two stages: a scene panel moved by animator triggers and a window
 * moved by effects. Both hand their script to Begin and supply the hooks that move the panel, a
 * person or a text area. MovePanel is a routine that waits until the panel or window rests.
 * MovePerson and MoveTextArea only start a movement and return at once, so IsMoving is the way to
 * learn that it is over.
 */
#include "game/screens/dialogs/full_screen_dialogs.h"

#include <algorithm>
#include <initializer_list>

#include "core/core.h"
#include "core/host/frame_hook_host.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/control.h"
#include "game/flow/helpers/extension_methods.h"
#include "game/flow/progress/levels_helper.h"
#include "game/vehicles/shared/animator_tag_hash.h"
#include "ui/effects/effect.h"

namespace {

/// Whether the animator is in, or about to enter, a state that brings something in or takes it away.
bool IsAnimating(const engine::Animator& animator) {
    using namespace AnimatorTagHash;
    return std::ranges::any_of(std::initializer_list<int>{Enable, Disable, LeftToCenter, RightToCenter},
                               [&](int tag) { return ExtensionMethods::CurrentOrNextStateIsTag(animator, tag); });
}

void Switch(engine::Animator& animator, bool state) {
    animator.SetTrigger(state ? AnimatorTagHash::Enable : AnimatorTagHash::Disable);
}

void Switch(Halvenir::Effects::Effect& effect, bool state) {
    state ? effect.Play() : effect.PlayReverse();
}

}  // namespace

void PanelFullScreenDialog::Describe(engine::Type<PanelFullScreenDialog>& type) {
    type.Base<Panel>().Base<Conversation>();
    type.Field("panelAnimator", &PanelFullScreenDialog::panelAnimator);
    type.Method("Play", &PanelFullScreenDialog::Play);
}

void PanelFullScreenDialog::Init(std::shared_ptr<FullScreenDialogSO> script) {
    // This takes the animators back to their first states, should a dialog be running.
    Deactivate();
    // Scale and alpha are cleared while the object is still off, so that nothing left from an
    // earlier dialog shows when it is switched on.
    for (const auto& [side, parts] : dialogSides) parts.textAreaAnim->SetLocalScale(engine::Vec3(0));
    Get<engine::CanvasGroup>()->SetAlpha(0);
    Owner().SetActive(true);
    Begin(std::move(script));
}

engine::Routine PanelFullScreenDialog::MovePanel(bool state) {
    Switch(*panelAnimator, state);
    const auto rests = [this] { return !IsAnimating(*panelAnimator); };
    co_await engine::Until(rests);
}

void PanelFullScreenDialog::MovePerson(bool state, SideType side) {
    using namespace AnimatorTagHash;
    // The left side enters with LeftToCenter and leaves with CenterToLeft. Any side other than
    // left is treated as the right one.
    const int enter = side == SideType::left ? LeftToCenter : RightToCenter;
    const int leave = side == SideType::left ? CenterToLeft : CenterToRight;
    SideOf(side).PersonAnimator()->SetTrigger(state ? enter : leave);
}

void PanelFullScreenDialog::MoveTextArea(bool state, SideType side) {
    Switch(*SideOf(side).TextAreaAnimator(), state);
}

bool PanelFullScreenDialog::IsMoving(const DialogPersons& side) const {
    return IsAnimating(*side.PersonAnimator()) || IsAnimating(*side.TextAreaAnimator());
}

namespace UI::Windows {

void DialogWindow::Describe(engine::Type<DialogWindow>& type) {
    type.Base<HudWindow>().Base<Conversation>();
    type.Field("IsIntro", &DialogWindow::isIntro);
}

void DialogWindow::Init(std::shared_ptr<FullScreenDialogSO> script, bool asIntro) {
    // Set before Begin, because MovePanel can show the window and OnWillShow then reads this flag
    // for the skip button.
    isIntro = asIntro;
    ResetEffects();
    Begin(std::move(script));
}

void DialogWindow::ShowPanel(bool state) {
    // Nothing is asked of a window that is already in the wanted state or on its way up; MovePanel
    // then only waits for a running transition to end.
    if (state == IsUpOrComing()) return;
    state ? Show() : Hide();
}

void DialogWindow::Deinitialize() {
    // The routines are the host's, and would outlive the window.
    Abandon();
    UnbindButtons(*this);
}

void DialogWindow::OnWillShow() {
    HudWindow::OnWillShow();
    ResetEffects();
    if (!skipButton) return;
    const auto& levels = Levels::LevelsHelper::Instance();
    // Set both ways at every showing, because the same window serves intros and other dialogs. For
    // the latter, one completion still hides the button, as 1 > 1 is false.
    skipButton->Owner().SetActive(isIntro ? !levels.IsFirstStart() : levels.CompletionCount() > 1);
}

void DialogWindow::OnShown() {
    HudWindow::OnShown();
    // A window brought up by a running conversation must not start it again; only one shown
    // directly, with a script at hand, begins here.
    if (config && !IsTalking()) Init(config, isIntro);
}

// Called from both Init and OnWillShow, so persons and texts start from their reset state
// whichever way the window is used.
void DialogWindow::ResetEffects() {
    for (const auto& [side, parts] : dialogSides) {
        for (const auto& effect : {parts.PersonEffect(), parts.TextEffect()}) {
            effect->Stop();
            effect->ResetEffect();
        }
    }
}

engine::RoutineHandle DialogWindow::Run(engine::Routine routine) {
    return Core::FrameHookHost()->StartRoutine(std::move(routine));
}

engine::Routine DialogWindow::MovePanel(bool state) {
    ShowPanel(state);
    const auto rests = [this] { return !IsInTransition(); };
    co_await engine::Until(rests);
}

void DialogWindow::MovePerson(bool state, SideType side) {
    Switch(*SideOf(side).PersonEffect(), state);
}

void DialogWindow::MoveTextArea(bool state, SideType side) {
    Switch(*SideOf(side).TextEffect(), state);
}

// A side counts as moving until both its person's and its text's effect have stopped.
bool DialogWindow::IsMoving(const DialogPersons& side) const {
    return side.PersonEffect()->IsPlaying() || side.TextEffect()->IsPlaying();
}

}  // namespace UI::Windows
