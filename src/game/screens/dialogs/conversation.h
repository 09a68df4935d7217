#pragma once

#include <functional>

#include "game/screens/dialogs/dialog_data.h"
#include "game/screens/dialogs/growing_text_area.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace Halvenir::Effects {
class Effect;
}

/// One side of a full-screen dialog. Its two objects carry either animators or effects.
struct DialogPersons {
    static void Describe(engine::Type<DialogPersons>& type);

    engine::Ref<engine::Animator> PersonAnimator() const;
    engine::Ref<engine::Animator> TextAreaAnimator() const;
    engine::Ref<Halvenir::Effects::Effect> PersonEffect() const;
    engine::Ref<Halvenir::Effects::Effect> TextEffect() const;

    engine::Ref<engine::Object> personAnim;
    engine::Ref<engine::Object> textAreaAnim;
    engine::Ref<engine::Text> text;

    bool personIsVisible = false;
    bool textAreaIsVisible = false;
};

using DialogPersons1 = engine::OrderedMap<SideType, DialogPersons>;

/// The course of a full-screen dialog between two persons: each comes in before its first line, the lines open and
/// close in turn, and all leave at the end. A subclass says how things move.
class Conversation : public GrowingTextArea {
public:
    static void Describe(engine::Type<Conversation>& type);

    virtual ~Conversation() = default;

    /// Goes straight to the closing.
    void SkipButton();
    /// Ends the line that is open, if there is one.
    void SkipDialog();

    void ShowPerson(bool state, SideType side);
    void ShowTextArea(bool state, SideType side);
    void ShowText(SideType side, std::string_view text);
    void ResetData();
    bool IsTalking() const { return lastCorr.IsRunning(); }
    /// Nothing in the game asks for this; a host may.
    void NotifyOnEnd(std::function<void()> callback) { onDialogEnd = std::move(callback); }

protected:
    /// Starts the script from its first line. The persons and their text areas must be out of sight.
    void Begin(std::shared_ptr<FullScreenDialogSO> script);
    void Abandon() { lastCorr.Stop(); }
    void BindButtons(engine::Tracked& owner);
    void UnbindButtons(engine::Tracked& owner);
    DialogPersons& SideOf(SideType side);

    virtual engine::RoutineHandle Run(engine::Routine routine) = 0;
    /// Shows or hides the whole, and ends when that is done.
    virtual engine::Routine MovePanel(bool state) = 0;
    virtual void MovePerson(bool state, SideType side) = 0;
    virtual void MoveTextArea(bool state, SideType side) = 0;
    virtual bool IsMoving(const DialogPersons& side) const = 0;
    /// One of the pauses of the closing.
    virtual engine::Routine PauseInClosing(float seconds) { return Pause(seconds); }
    virtual void Deactivate() = 0;

    static engine::Routine Pause(float seconds);

    std::shared_ptr<FullScreenDialogSO> config;
    engine::Ref<engine::Button> skipButton;
    DialogPersons1 dialogSides;

private:
    engine::Routine Open();
    engine::Routine Converse();
    engine::Routine Say(DialogData line);
    engine::Routine SkipLine();
    engine::Routine Close();
    engine::Routine CloseTextAreas();
    engine::Routine UntilAllRest();
    void Replace(engine::Routine routine);

    std::shared_ptr<DialogElementConfigSO> dialogElement;
    engine::Ref<engine::Image> personIconRight;
    engine::Ref<engine::Image> personIconLeft;
    engine::Ref<engine::Button> skipDialog;
    std::vector<engine::Ref<engine::Image>> imagesColor1;
    std::vector<engine::Ref<engine::Image>> imagesColor2;
    /// This one is in game time, the others in real time.
    float delay_AfterShowPanel = 0.5f;
    float delay_ShowPerson = 0;
    float delay_HidePerson = 0;
    float delay_ShowTextArea = 0;
    float delay_HideTextArea = 0;

    std::function<void()> onDialogEnd;
    engine::RoutineHandle lastCorr;
    std::size_t currentDialogIndex = 0;
    bool isDuringClose = false;
    bool isDuringSkipDialog = false;
};
