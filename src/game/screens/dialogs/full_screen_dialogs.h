#pragma once

#include "game/screens/dialogs/conversation.h"
#include "game/screens/hub/panel.h"
#include "ui/windows/window_kinds.h"

/// A conversation on a panel of the scene, moved by animators.
class PanelFullScreenDialog final : public Panel, public Conversation {
public:
    static void Describe(engine::Type<PanelFullScreenDialog>& type);

    void Init(std::shared_ptr<FullScreenDialogSO> script);
    void ShowPanel(bool state) override { Start(MovePanel(state)); }

private:
    void OnCreate() override { BindButtons(*this); }

    /// Plays the script that content has given it.
    void Play() { Init(config); }

    engine::RoutineHandle Run(engine::Routine routine) override { return Start(std::move(routine)); }
    engine::Routine MovePanel(bool state) override;
    void MovePerson(bool state, SideType side) override;
    void MoveTextArea(bool state, SideType side) override;
    bool IsMoving(const DialogPersons& side) const override;
    void Deactivate() override { Owner().SetActive(false); }

    engine::Ref<engine::Animator> panelAnimator;
};

namespace UI::Windows {

/// A conversation in a window, moved by effects. Shown without `Init`, it plays the script that it has.
class DialogWindow final : public Halvenir::UI::HudWindow, public Conversation {
public:
    static void Describe(engine::Type<DialogWindow>& type);

    void Init(std::shared_ptr<FullScreenDialogSO> script, bool asIntro);
    void ShowPanel(bool state);
    /// An intro can be skipped from a level's second start on, any other dialog once the level was won twice.
    bool IsIntro() const { return isIntro; }

private:
    void Initialize() override { BindButtons(*this); }
    void Deinitialize() override;
    void OnWillShow() override;
    void OnShown() override;

    void ResetEffects();

    engine::RoutineHandle Run(engine::Routine routine) override;
    engine::Routine MovePanel(bool state) override;
    void MovePerson(bool state, SideType side) override;
    void MoveTextArea(bool state, SideType side) override;
    bool IsMoving(const DialogPersons& side) const override;
    engine::Routine PauseInClosing(float) override { return Pause(0); }
    /// Hiding has done that.
    void Deactivate() override {}

    bool isIntro = false;
};

}  // namespace UI::Windows
