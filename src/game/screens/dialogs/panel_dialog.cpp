/*
 * Plays lists of lines in a speech bubble and starts them when a car enters a trigger.
 * TriggerShowDialog checks the car and its counter, then sets the bubble's size and hands over its
 * lines. PanelDialog plays them in a single routine, kept in listRoutine so that a new list can
 * replace the old one. Each line is shown, held and sent out, and the next one waits until
 * dialogObj is inactive. The waits count real seconds, so the slow motion that a list may switch
 * on does not stretch them.
 */
#include "game/screens/dialogs/panel_dialog.h"

#include "core/core.h"
#include "data/data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "engine/physics/collider.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/helpers/task_utils.h"
#include "game/screens/windows/tutorial_window.h"
#include "game/vehicles/shared/animator_tag_hash.h"

namespace {

constexpr float SmallScale = 0.7f;
constexpr float TimeScaleFade = 1;
constexpr int MostShowings = 101;

// An ID of 7 gives the key "7_TriggerShowDialog". A counter that was never written starts at 0.
auto UsedCounter(int uniqueID) {
    return Core::Data()->GetProperty<int>(std::to_string(uniqueID) + "_TriggerShowDialog", 0);
}

}  // namespace

void PanelDialog::Describe(engine::Type<PanelDialog>& type) {
    type.Base<Component>().Base<GrowingTextArea>();
    type.Field("config", &PanelDialog::config);
    type.Field("dialogObj", &PanelDialog::dialogObj);
    type.Field("faceImgL", &PanelDialog::faceImgL);
    type.Field("faceImgR", &PanelDialog::faceImgR);
    type.Field("background", &PanelDialog::background).Attribute(engine::Required{});
    type.Field("textDialog", &PanelDialog::textDialog).Attribute(engine::Required{});
    type.Field("animator", &PanelDialog::animator);
}

void PanelDialog::OnCreate() {
    // Height and font size are read here, before any line or style changes them, because
    // FitToLines and ShowDialogList return to these values.
    init_DialogHeight = engine::Rectangle::Of(*dialogObj)->Size().y;
    dialogObj->SetActive(false);
    originalTextSize = textDialog->FontSize();
}

void PanelDialog::ShowDialogList(std::vector<DialogPart> dialogList, float delayBetweenDialogs, bool useSlowMotion,
                                 const DialogTextStyle& style) {
    engine::TextFormat format = textDialog->Format();
    // Without a new size, or with autoSize, the original size is put back, so one list's style
    // does not carry over to the next. A new size of 39.6 becomes 40.
    format.size = style.setNewSize && !style.autoSize ? engine::RoundToInt(style.newTextSize) : originalTextSize;
    format.bestFit = style.autoSize;
    format.wraps = style.textWrap;
    textDialog->SetFormat(format);

    // The old routine has to stop first, or it would go on showing its lines among the new ones.
    // If it was cut short, isDuringDialog is still set and its bubble is sent out here; PlayList
    // then waits for it to leave.
    listRoutine.Stop();
    if (isDuringDialog) HideDialog();
    listRoutine = Start(PlayList(std::move(dialogList), delayBetweenDialogs, useSlowMotion));
}

engine::Routine PanelDialog::PlayList(std::vector<DialogPart> dialogList, float delayBetweenDialogs,
                                      bool useSlowMotion) {
    const auto hasLeft = [this] { return IsNOTActiveInHierarchy(); };
    co_await engine::Until(hasLeft);
    isDuringDialog = true;
    if (useSlowMotion) SetTimeScale(TimeScaleType::Dialog);
    for (const DialogPart& line : dialogList) {
        ShowDialog(line.dialogType, line.text, line.enterAnimSide);
        if (line.useTutorialObj) {
            // This delay comes on top of the line's duration: a delay of 1 and a duration of 3
            // keep the bubble up for 4 seconds before it is hidden.
            if (line.delayToShowObj != 0) co_await engine::RealSeconds(line.delayToShowObj);
            HUDManager::Instance->PanelTutorial()->ShowObject(line.tutorialObjID);
        }
        co_await engine::RealSeconds(line.duration);
        HideDialog();
        // The pause runs from the start of hiding, not from its end. With a pause of 0.5 and a
        // slide of 0.8 seconds, the wait below holds the next line back until the bubble is really
        // gone.
        co_await engine::RealSeconds(delayBetweenDialogs);
        co_await engine::Until(hasLeft);
    }
    if (useSlowMotion) SetTimeScale(TimeScaleType::Normal);
    isDuringDialog = false;
}

void PanelDialog::SetSize(int size) {
    // Any size other than FullSize gets the small scale, which stays on the bubble until the next
    // call.
    dialogObj->SetLocalScale(engine::Vec3(size == FullSize ? 1 : SmallScale));
}

void PanelDialog::ShowDialog(DialogPresetType presetType, std::string_view text, SideType side) {
    for (const auto& face : {faceImgL, faceImgR}) {
        if (face) face->Owner().SetActive(false);
    }
    // Where the config has no preset for the type, the colours of the previous line stay. A preset
    // with NoColor changes the text colour but leaves the background.
    if (const auto preset = config->GetDialogPreset(presetType)) {
        if (preset->BackgroundColor() != DialogPreset::NoColor) background->SetColor(preset->BackgroundColor());
        textDialog->SetColor(preset->TextColor());
    }
    textDialog->SetText(text);
    // The text must be set before this, as its line count decides the height.
    FitToLines(*engine::Rectangle::Of(*dialogObj), *textDialog);
    dialogObj->SetActive(true);

    // HideDialog chooses the way out from this side, so the bubble leaves where it came in. Sides
    // other than left and right set no trigger here, and HideDialog switches such a bubble off
    // directly.
    lastUsedSide = side;
    if (side == SideType::left) animator->SetTrigger(AnimatorTagHash::LeftToCenter);
    if (side == SideType::right) animator->SetTrigger(AnimatorTagHash::RightToCenter);
}

// Runs apart from listRoutine, so stopping a list does not end it; it sets normal speed again when
// its own duration is up.
engine::Task<> PanelDialog::ShowDialog(float duration, FaceType faceType, std::string text) {
    if (faceImgL) faceImgL->SetSprite(config->GetFaceSprite(faceType));
    textDialog->SetText(text);
    SetTimeScale(TimeScaleType::Dialog);
    co_await engine::RealSeconds(duration);
    SetTimeScale(TimeScaleType::Normal);
}

void PanelDialog::HideDialog() {
    // A bubble that is off would keep the trigger, and leave as soon as it next came.
    const bool slidesOut = lastUsedSide == SideType::left || lastUsedSide == SideType::right;
    if (!slidesOut || IsNOTActiveInHierarchy()) return dialogObj->SetActive(false);
    animator->SetTrigger(lastUsedSide == SideType::left ? AnimatorTagHash::CenterToLeft
                                                        : AnimatorTagHash::CenterToRight);
}

void PanelDialog::HideDialogForce(bool resetTime) {
    if (duringHideForce) return;
    listRoutine.Stop();
    // The stopped routine no longer reaches the line that clears this flag, so it is cleared here.
    isDuringDialog = false;
    HideDialog();
    if (resetTime) ResetTimeWhenGone();
}

engine::Task<> PanelDialog::ResetTimeWhenGone() {
    // Raised for the whole wait, during which further calls of HideDialogForce return at once
    // instead of starting a second wait.
    duringHideForce = true;
    const auto hasLeft = [this] { return IsNOTActiveInHierarchy(); };
    co_await TaskUtils::WaitUntil(hasLeft);
    SetTimeScale(TimeScaleType::Normal);
    duringHideForce = false;
}

void PanelDialog::SetTimeScale(TimeScaleType type) {
    if (type == TimeScaleType::None) return;
    GameManager& game = *GameManager::Instance;
    // Normal stands for 1, the full speed, while the share for dialogs comes from the config.
    game.SetTimeScalePercent(type == TimeScaleType::Dialog ? game.Config()->SlowMotionPercent_dialog() : 1,
                             TimeScaleFade);
}

void TriggerShowDialog::Describe(engine::Type<TriggerShowDialog>& type) {
    type.Field("uniqueID", &TriggerShowDialog::uniqueID);
    type.Field("onBot", &TriggerShowDialog::onBot);
    type.Field("onPlayer", &TriggerShowDialog::onPlayer);
    type.Field("delayBetweenDialogs", &TriggerShowDialog::delayBetweenDialogs);
    type.Field("autoSize", &TriggerShowDialog::autoSize);
    type.Field("textWrap", &TriggerShowDialog::textWrap);
    type.Field("setNewSize", &TriggerShowDialog::setNewSize);
    type.Field("newTextSize", &TriggerShowDialog::newTextSize);
    type.Field("dialogList", &TriggerShowDialog::dialogList);
}

bool TriggerShowDialog::CheckIf_CanActive() const {
    // Counts from 0 to 100 pass, so the showing that raises the counter to 101 is the last until
    // the counter is reset. A reset does not clear `used`, so this trigger stays spent.
    return !used && UsedCounter(uniqueID)->Value() < MostShowings;
}

void TriggerShowDialog::ResetCounterRuntimeOnly() {
    UsedCounter(uniqueID)->SetValue(0);
}

void TriggerShowDialog::OnTriggerEnter(engine::Collider& other) {
    const engine::Object& car = other.Owner();
    const bool isAwaited = (onBot && car.HasTag(GlobalString::Bot)) || (onPlayer && car.HasTag(GlobalString::Player));
    const auto bubble = HUDManager::Instance->PanelDialog().As<PanelDialog>();
    // Leaves before anything is marked as used, so a bot that crosses a trigger meant for the
    // player does not spend it.
    if (!isAwaited || !bubble || !CheckIf_CanActive()) return;

    const auto counter = UsedCounter(uniqueID);
    // Must be read before the counter is raised below, or the first showing would already pass for
    // a repeat.
    const bool isFirstShowing = counter->Value() <= 0;
    bubble->SetSize(isFirstShowing ? PanelDialog::FullSize : PanelDialog::SmallSize);
    bubble->ShowDialogList(dialogList, delayBetweenDialogs, isFirstShowing,
                           {autoSize, textWrap, setNewSize, newTextSize});
    used = true;
    counter->SetValue(counter->Value() + 1);
}
