#pragma once

#include "engine/physics/contact.h"
#include "game/screens/dialogs/dialog_data.h"
#include "game/screens/dialogs/growing_text_area.h"
#include "game/screens/hub/hud_manager.h"

namespace engine {
class Animator;
}

enum class TimeScaleType { None, Normal, Dialog };

/// How the speech bubble sets the lines of one list.
struct DialogTextStyle {
    bool autoSize = false;
    bool textWrap = false;
    /// Whether `newTextSize` counts; never with `autoSize`.
    bool setNewSize = false;
    float newTextSize = 0;
};

/// The speech bubble of a run. It plays lines in real time, and its animator switches it off when it has slid out.
class PanelDialog final : public engine::Component, public ISpeechBubble, public GrowingTextArea {
public:
    static void Describe(engine::Type<PanelDialog>& type);

    static constexpr int FullSize = 1;
    static constexpr int SmallSize = 2;

    /// Takes over from a list that is playing, once that one's bubble has left.
    void ShowDialogList(std::vector<DialogPart> dialogList, float delayBetweenDialogs, bool useSlowMotion,
                        const DialogTextStyle& style = {});
    void SetSize(int size);
    /// Shows one line until it is hidden.
    void ShowDialog(DialogPresetType presetType, std::string_view text, SideType side);
    /// Sets a portrait and a text without moving the bubble, and slows the game for so many real seconds.
    engine::Task<> ShowDialog(float duration, FaceType faceType, std::string text);
    void HideDialog();
    /// Stops the list and sends the bubble out. With `resetTime`, slow motion ends when it has gone.
    void HideDialogForce(bool resetTime) override;
    static void SetTimeScale(TimeScaleType type);

    bool IsDuringDialog() const override { return isDuringDialog; }
    bool IsNOTDuringDialog() const { return !isDuringDialog; }
    bool IsNOTActiveInHierarchy() const override { return !dialogObj || !dialogObj->IsActiveInHierarchy(); }

private:
    void OnCreate() override;

    engine::Routine PlayList(std::vector<DialogPart> dialogList, float delayBetweenDialogs, bool useSlowMotion);
    engine::Task<> ResetTimeWhenGone();

    std::shared_ptr<DialogElementConfigSO> config;
    engine::Ref<engine::Object> dialogObj;
    /// Either may be left out.
    engine::Ref<engine::Image> faceImgL;
    engine::Ref<engine::Image> faceImgR;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Text> textDialog;
    engine::Ref<engine::Animator> animator;

    engine::RoutineHandle listRoutine;
    SideType lastUsedSide = SideType::right;
    int originalTextSize = 0;
    bool isDuringDialog = false;
    bool duringHideForce = false;
};

/// Has the speech bubble say its lines when a car enters, once in a level. Only the first showing on a device has the
/// full size and slow motion.
class TriggerShowDialog final : public engine::Component, public engine::TriggerListener {
public:
    static void Describe(engine::Type<TriggerShowDialog>& type);

    bool CheckIf_CanActive() const;
    void ResetCounterRuntimeOnly();

private:
    void OnTriggerEnter(engine::Collider& other) override;

    /// The stem of the saved counter's key, so it must differ between triggers and never change.
    int uniqueID = 0;
    bool onBot = false;
    bool onPlayer = false;
    float delayBetweenDialogs = 0.5f;
    bool autoSize = false;
    bool textWrap = false;
    bool setNewSize = false;
    float newTextSize = 0;
    std::vector<DialogPart> dialogList;

    bool used = false;
};
