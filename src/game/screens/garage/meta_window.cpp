/*
 * Holds the player between two laps with a timed choice: a full repair for a rewarded video, or
 * moving on. The end of the countdown, the skip button and the back request all lead to
 * OnButtonClick_Skip, which may put an interstitial in between, while the repair goes through its
 * own video. Both ad paths lock the window, wait for a state other than Opened and then hide it.
 * The next lap is started in OnHidden alone, so a new way out must also end by hiding the window.
 */
#include "game/screens/garage/meta_window.h"

#include <fmt/format.h>

#include "core/core.h"
#include "data/data.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/control.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "engine/math/scalar.h"
#include "game/ads/qnsdk_wrapper.h"
#include "game/flow/level/level_loader.h"
#include "game/flow/level/level_manager.h"
#include "game/screens/garage/pit_stop_config.h"
#include "game/screens/hub/hud_manager.h"
#include "game/screens/windows/popups.h"
#include "game/vehicles/car/input_manager.h"
#include "game/vehicles/car/vehicle.h"

namespace UI::Windows {

using Managers::AdsManager;
using Managers::AdState;

namespace {

// This placement is fixed in code, while the one for the repair video is a described field.
constexpr const char* SkipPlacement = "PIT_STOP_SKIP";

}  // namespace

void MetaWindow::Describe(engine::Type<MetaWindow>& type) {
    type.Base<RepairWindow>();
    type.Field("repair", &MetaWindow::repair).Attribute(engine::Required{});
    type.Field("skip", &MetaWindow::skip).Attribute(engine::Required{});
    type.Field("countdownLabel", &MetaWindow::countdownLabel).Attribute(engine::Required{});
    type.Field("fixAllButton", &MetaWindow::fixAllButton);
    type.Field("tutorialObjectID", &MetaWindow::tutorialObjectID);
    type.Field("RV_REPAIR_Placement", &MetaWindow::RV_REPAIR_Placement);
}

// For 9.5 the fraction .5 becomes 50, which gives "09:50". The cap at 99 is for fractions that
// round up to a whole: 9.999 would otherwise read "09:100", and now reads "09:99".
std::string MetaWindow::GetFormattedTime(float value) {
    const int hundredths = std::min(engine::ToInt(std::round(std::fmod(value, 1.0f) * 100)), 99);
    return fmt::format("{:02}:{:02}", engine::ToInt(std::floor(value)), hundredths);
}

void MetaWindow::ResetIsMetaShown() {
    Core::Data()->GetProperty<int>("MetaShownCounter")->SetValue(0);
    Core::Data()->GetProperty<bool>("IsMetaShown")->SetValue(false);
}

void MetaWindow::Initialize() {
    RepairWindow::Initialize();
    repair->Clicked.Add(this, &MetaWindow::OnButtonClick_Repair);
    skip->Clicked.Add(this, &MetaWindow::OnButtonClick_Skip);
}

void MetaWindow::Deinitialize() {
    RepairWindow::Deinitialize();
    if (repair) repair->Clicked.RemoveAll(this);
    if (skip) skip->Clicked.RemoveAll(this);
}

void MetaWindow::OnWillShow() {
    RepairWindow::OnWillShow();
    // The hint to swipe belongs to the road, which the pit stop covers.
    const auto hints = HUDManager::Instance->PanelTutorial();
    if (hints->IsObjectEnabled(TutorialWindow::SteeringHint)) hints->HideActiveObject();
    if (!PlayerCar()) return;
    // The full duration is written before the window is up, so it does not slide in with the time
    // left over from the last stop.
    countdownLabel->SetText(GetFormattedTime(pitStopConfig->Duration()));
    HUDManager::Instance->HideWindow(PanelsType::HUD);
}

void MetaWindow::OnShown() {
    RepairWindow::OnShown();
    // Undoes the lock that a repair or a skip put on the window during an earlier pit stop.
    SetInteractable(true);
    countdownRoutine = Start(Countdown());
}

void MetaWindow::OnWillHide() {
    // Stopped first, so that the countdown cannot run out and ask for a skip while the window is
    // already leaving.
    countdownRoutine.Stop();
    RepairWindow::OnWillHide();
    // The next lap sets out from the middle lane, and a swipe while the window slides away is meant for it.
    if (InputManager::Instance) InputManager::Instance->Reset();
}

void MetaWindow::OnHidden() {
    RepairWindow::OnHidden();
    const auto level = Managers::LevelManager::Instance;
    // A level that is being replaced takes its pit stop with it.
    if (!level || !level->HasStarted() || level->HasEnded() || LevelLoader::Instance->IsBusy()) return;
    // Brings back the HUD that OnWillShow hid. Both this and the lap are left out when the level
    // has not started, has ended or is being loaded.
    HUDManager::Instance->OpenWindow(PanelsType::HUD);
    level->StartNextLap();
}

// Draws the time left once a frame and skips the pit stop when it runs out. No time passes while
// the hint is up, since the loop is not entered before that.
engine::Routine MetaWindow::Countdown() {
    while (HUDManager::Instance->PanelTutorial()->IsObjectEnabled(tutorialObjectID)) co_await engine::NextFrame();
    for (float left = pitStopConfig->Duration(); left >= 0;) {
        countdownLabel->SetText(GetFormattedTime(left));
        co_await engine::NextFrame();
        // Real time, so that slow motion does not stretch it; but a pause that the player opened holds it.
        if (!ParentHierarchy() || !PausingWindow::IsAnyPausing(*ParentHierarchy())) left -= engine::Time::RealDelta();
    }
    // The last frame usually overshoots: with 0.01 left and a frame of 0.016 the loop ends at
    // -0.006, and without this line the label would stay at "00:01".
    countdownLabel->SetText(GetFormattedTime(0));
    OnButtonClick_Skip();
}

// The countdown has to stop here, or it would run out behind the video and start a skip.
void MetaWindow::OnButtonClick_Repair() {
    countdownRoutine.Stop();
    SetInteractable(false);
    // Clearing before adding keeps this window at one subscription, so one result cannot repair
    // and hide twice.
    AdsManager::VideoStateChanged.RemoveAll(this);
    AdsManager::VideoStateChanged.Add(this, &MetaWindow::RepairVideoStateChanged);
    AdsManager::Instance->ShowRewardedVideo(RV_REPAIR_Placement);
}

// A video that fails or is broken off still closes the window and so leads to the next lap; only
// Success repairs the car first.
void MetaWindow::RepairVideoStateChanged(AdState state) {
    if (state == AdState::Opened) return;
    AdsManager::VideoStateChanged.RemoveAll(this);
    if (state == AdState::Success && PlayerCar()) PlayerCar()->RepairAll();
    Hide();
}

// The countdown calls this as well as the player, so the check turns away a late call, such as a
// back request once the window is going.
void MetaWindow::OnButtonClick_Skip() {
    if (!IsUpOrComing()) return;
    countdownRoutine.Stop();
    // With no interstitial to wait for, the window hides at once; otherwise hiding is left to
    // SkipInterstitialStateChanged.
    if (!QNSDKWrapper::IsInterstitialsAvailable()) return Hide();
    SetInteractable(false);
    AdsManager::InterstitialStateChanged.RemoveAll(this);
    AdsManager::InterstitialStateChanged.Add(this, &MetaWindow::SkipInterstitialStateChanged);
    AdsManager::Instance->ShowInterstitial(SkipPlacement);
}

void MetaWindow::SkipInterstitialStateChanged(AdState state) {
    if (state == AdState::Opened) return;
    AdsManager::InterstitialStateChanged.RemoveAll(this);
    Hide();
}

// Unlike in the garage, damage plays no part here: the button shows whenever a video is ready.
void MetaWindow::CheckVideoButton() {
    fixAllButton->SetActive(AdsManager::IsVideoPlacementReady(RV_REPAIR_Placement));
}

// Switches the whole canvas group, so repair and skip are locked together.
void MetaWindow::SetInteractable(bool value) {
    Get<engine::CanvasGroup>()->SetInteractable(value);
}

}  // namespace UI::Windows
