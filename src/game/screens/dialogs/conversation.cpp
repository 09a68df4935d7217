/*
 * Runs a full-screen dialog as a chain of coroutines: Begin starts Open, which passes on to
 * Converse, which says the lines in turn and ends in Close. Only one such chain runs at a time,
 * held in lastCorr, and the two skip buttons work by putting another routine in its place. The
 * line index and the visibility flags are members, so the new routine carries on from where the
 * old one was cut off. The movements themselves, and the running of routines, come from the
 * subclass.
 */
#include "game/screens/dialogs/conversation.h"

#include "engine/animation/animator.h"
#include "engine/canvas/controls/control.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "ui/effects/effect.h"

using Halvenir::Effects::Effect;

void DialogPersons::Describe(engine::Type<DialogPersons>& type) {
    type.Field("personAnim", &DialogPersons::personAnim);
    type.Field("textAreaAnim", &DialogPersons::textAreaAnim);
    type.Field("text", &DialogPersons::text).Attribute(engine::Required{});
}

// The object must be set, since it is used without a test. PersonEffect asks the same object for
// its effect instead.
engine::Ref<engine::Animator> DialogPersons::PersonAnimator() const {
    return personAnim->Get<engine::Animator>();
}

engine::Ref<engine::Animator> DialogPersons::TextAreaAnimator() const {
    return textAreaAnim->Get<engine::Animator>();
}

engine::Ref<Effect> DialogPersons::PersonEffect() const {
    return personAnim->Get<Effect>();
}

engine::Ref<Effect> DialogPersons::TextEffect() const {
    return textAreaAnim->Get<Effect>();
}

void Conversation::Describe(engine::Type<Conversation>& type) {
    type.Abstract().Base<GrowingTextArea>();
    type.Field("config", &Conversation::config);
    type.Field("dialogElement", &Conversation::dialogElement);
    type.Field("personIconRight", &Conversation::personIconRight);
    type.Field("personIconLeft", &Conversation::personIconLeft);
    type.Field("skipButton", &Conversation::skipButton);
    type.Field("skipDialog", &Conversation::skipDialog);
    type.Field("imagesColor1", &Conversation::imagesColor1);
    type.Field("imagesColor2", &Conversation::imagesColor2);
    type.Field("dialogSides", &Conversation::dialogSides);
    type.Field("delay_AfterShowPanel", &Conversation::delay_AfterShowPanel);
    type.Field("delay_ShowPerson", &Conversation::delay_ShowPerson);
    type.Field("delay_HidePerson", &Conversation::delay_HidePerson);
    type.Field("delay_ShowTextArea", &Conversation::delay_ShowTextArea);
    type.Field("delay_HideTextArea", &Conversation::delay_HideTextArea);
}

// The handlers are filed under the owner, so UnbindButtons must be given the same owner to find
// them again. Either button may be left unset.
void Conversation::BindButtons(engine::Tracked& owner) {
    if (skipButton) skipButton->Clicked.Add(&owner, [this] { SkipButton(); });
    if (skipDialog) skipDialog->Clicked.Add(&owner, [this] { SkipDialog(); });
}

void Conversation::UnbindButtons(engine::Tracked& owner) {
    for (const auto& button : {skipButton, skipDialog}) {
        if (button) button->Clicked.RemoveAll(&owner);
    }
}

void Conversation::Begin(std::shared_ptr<FullScreenDialogSO> script) {
    config = std::move(script);
    ResetData();
    personIconRight->SetSprite(dialogElement->GetFullBodySprite(config->PersonOnRight()));
    personIconLeft->SetSprite(dialogElement->GetFullBodySprite(config->PersonOnLeft()));
    // Only the red, green and blue come from the script. An image with an alpha of 0.4 keeps that
    // 0.4.
    for (const auto& image : imagesColor1) image->SetColor(config->GetColor1(image->Alpha()));
    for (const auto& image : imagesColor2) image->SetColor(config->GetColor2(image->Alpha()));
    // Measured once, while it is still zero. Later dialogs keep this first height and do not
    // measure an area that ShowText has since fitted to some line.
    if (init_DialogHeight == 0) {
        init_DialogHeight = engine::Rectangle::Of(*SideOf(SideType::right).textAreaAnim)->Size().y;
    }
    Replace(Open());
}

void Conversation::ResetData() {
    currentDialogIndex = 0;
    isDuringClose = false;
    isDuringSkipDialog = false;
    for (auto& [side, parts] : dialogSides) parts.personIsVisible = parts.textAreaIsVisible = false;
}

// The flag keeps a second tap from starting the closing over again.
void Conversation::SkipButton() {
    if (IsTalking() && !isDuringClose) Replace(Close());
}

void Conversation::SkipDialog() {
    const bool isLineOpen = SideOf(SideType::left).textAreaIsVisible || SideOf(SideType::right).textAreaIsVisible;
    if (isLineOpen && currentDialogIndex < config->Dialog().size() && !isDuringSkipDialog) Replace(SkipLine());
}

// The flag changes at once, while the movement goes on; UntilAllRest waits for its end.
void Conversation::ShowPerson(bool state, SideType side) {
    SideOf(side).personIsVisible = state;
    MovePerson(state, side);
}

void Conversation::ShowTextArea(bool state, SideType side) {
    SideOf(side).textAreaIsVisible = state;
    MoveTextArea(state, side);
}

void Conversation::ShowText(SideType side, std::string_view text) {
    const DialogPersons& parts = SideOf(side);
    parts.text->SetText(text);
    FitToLines(*engine::Rectangle::Of(*parts.textAreaAnim), *parts.text);
}

engine::Routine Conversation::Open() {
    co_await MovePanel(true);
    co_await engine::Seconds(delay_AfterShowPanel);
    co_await Converse();
}

// Goes on from the current index and not from zero, so that SkipLine can resume here. With three
// lines, skipping the last one raises the index from 2 to 3, the loop does not run, and the
// closing follows.
engine::Routine Conversation::Converse() {
    for (; currentDialogIndex < config->Dialog().size(); ++currentDialogIndex) {
        co_await Say(config->Dialog()[currentDialogIndex]);
    }
    co_await Close();
}

// The line is taken by value, so the coroutine has its own copy across the waits. A person who is
// already in view stays for the next line.
engine::Routine Conversation::Say(DialogData line) {
    const SideType side = config->SideOf(line);
    if (!SideOf(side).personIsVisible) {
        co_await Pause(delay_ShowPerson);
        ShowPerson(true, side);
        co_await UntilAllRest();
    }
    co_await Pause(delay_ShowTextArea);
    ShowText(side, line.text);
    MoveTextArea(true, side);
    co_await UntilAllRest();
    // Only now can the line be skipped, so that a double tap does not lose the next one too.
    SideOf(side).textAreaIsVisible = true;
    co_await Pause(line.delay_ToRead);
    co_await CloseTextAreas();
}

// Moves the index itself, because the routine that it replaced was stopped before the loop could
// do so.
engine::Routine Conversation::SkipLine() {
    isDuringSkipDialog = true;
    ++currentDialogIndex;
    co_await CloseTextAreas();
    co_await Pause(delay_HideTextArea);
    isDuringSkipDialog = false;
    co_await Converse();
}

engine::Routine Conversation::Close() {
    isDuringClose = true;
    co_await CloseTextAreas();
    co_await PauseInClosing(delay_HideTextArea);
    // ShowPerson clears the flag of the entry being visited; it adds or removes none, so the loop
    // can go on.
    for (const auto& [side, parts] : dialogSides) {
        if (parts.personIsVisible) ShowPerson(false, side);
    }
    co_await UntilAllRest();
    co_await PauseInClosing(delay_HidePerson);
    co_await MovePanel(false);

    // The callback comes last, so that it may begin another dialog.
    ResetData();
    Deactivate();
    if (onDialogEnd) onDialogEnd();
}

engine::Routine Conversation::CloseTextAreas() {
    for (const auto& [side, parts] : dialogSides) {
        if (parts.textAreaIsVisible) ShowTextArea(false, side);
    }
    co_await UntilAllRest();
}

engine::Routine Conversation::UntilAllRest() {
    const auto allRest = [this] { return !IsMoving(SideOf(SideType::left)) && !IsMoving(SideOf(SideType::right)); };
    co_await engine::Until(allRest);
}

// A pause of zero or less ends without waiting at all.
engine::Routine Conversation::Pause(float seconds) {
    if (seconds > 0) co_await engine::RealSeconds(seconds);
}

// The old routine must stop before its handle is overwritten, or both would go on moving the same
// parts.
void Conversation::Replace(engine::Routine routine) {
    lastCorr.Stop();
    lastCorr = Run(std::move(routine));
}

DialogPersons& Conversation::SideOf(SideType side) {
    return dialogSides[side];
}
