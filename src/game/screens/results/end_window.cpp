/*
 * Runs the end screen from its showing to the next level. Initialize keeps the layout's own
 * heading, OnWillShow titles the run, and OnShown starts the statistics, at once or when the
 * rating popup closes. The claim buttons lead to Claim, which waits for an ad if there is one, has
 * FinalRunStats pay, waits again and calls LoadLevel. UpdateVisuals sets isWin, which OnShown and
 * LoadLevel read, so it has to run before both. EndWindowDebug calls UpdateVisuals with fixed
 * reasons.
 */
#include "game/screens/results/end_window.h"

#include "engine/async/waits.h"
#include "engine/canvas/controls/control.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "game/ads/ads_manager.h"
#include "game/ads/qnsdk_wrapper.h"
#include "game/flow/audio/sound_bank_so.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/level/level_loader.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/levels_helper.h"
#include "game/screens/hub/hud_manager.h"
#include "game/screens/results/final_run_stats.h"
#include "game/screens/results/outcome_windows.h"
#include "game/screens/results/rate_me_window.h"
#include "game/screens/windows/tutorial_window.h"
#include "ui/windows/ui_service.h"

using Managers::AdsManager;
using Managers::AdState;
using Managers::LevelManager;

namespace UI::Windows {
namespace {

constexpr float SlowMotionFadeTime = 1;

/// A popup that has stopped the game would lie under the screen, where no one can close it.
void ClosePopups() {
    for (const auto& popup : Core::UI()->GetWindows<Halvenir::UI::FreeWindow>()) {
        if (!popup->IsHidden()) popup->Hide();
    }
}

// Does nothing without a hub or its button, so OnDisable can call it whether or not the hub still
// exists.
void AllowSettings(bool isAllowed) {
    const auto hub = HUDManager::Instance;
    if (hub && hub->SettingButton()) hub->SettingButton()->SetInteractable(isAllowed);
}

}  // namespace

void EndWindow::Describe(engine::Type<EndWindow>& type) {
    type.Base<StandardWindow>();
    type.Field("stats", &EndWindow::stats);
    type.Field("delayToLoadNewLevel", &EndWindow::delayToLoadNewLevel);
    type.Field("upPanel1", &EndWindow::upPanel1).Attribute(engine::Required{});
    type.Field("upPanel2", &EndWindow::upPanel2);
    type.Field("colorYellow", &EndWindow::colorYellow);
    type.Field("colorRed", &EndWindow::colorRed);
    type.Field("titleLine1", &EndWindow::titleLine1).Attribute(engine::Required{});
    type.Field("titleLine2", &EndWindow::titleLine2).Attribute(engine::Required{});
    type.Field("colorTextYellow", &EndWindow::colorTextYellow);
    type.Field("colorTextRed", &EndWindow::colorTextRed);
    type.Field("neutralPicture", &EndWindow::neutralPicture);
    type.Field("winPicture", &EndWindow::winPicture);
    type.Field("wreckPicture", &EndWindow::wreckPicture);
    type.Field("noFuelPicture", &EndWindow::noFuelPicture);
    type.Method("Collect_Normal", &EndWindow::Collect_Normal);
    type.Method("Collect_Video", &EndWindow::Collect_Video);
    type.Method("ShowThisWindow", &EndWindow::ShowThisWindow);
}

void EndWindow::Initialize() {
    // Has to be read before the first UpdateVisuals, which overwrites these colours and texts;
    // later, the neutral heading would repeat that of an earlier run.
    neutral = {upPanel1->GetColor(), titleLine1->GetColor(), titleLine1->GetText(), titleLine2->GetText(),
               neutralPicture};
}

void EndWindow::OnWillShow() {
    GameManager::Instance->SetTimeScalePercent(1, SlowMotionFadeTime);
    StandardWindow::OnWillShow();
    ClosePopups();
    if (const auto hints = HUDManager::Instance->PanelTutorial()) hints->HideActiveObject();
    // `None` makes UpdateVisuals ask LevelManager, so the heading and PlayAudio below work from
    // the same reason.
    UpdateVisuals(EndReason::None);
    PlayAudio();
}

void EndWindow::OnShown() {
    StandardWindow::OnShown();
    rateWindow = Core::UI()->GetWindow<RateMeWindow>();
    if (rateWindow && rateWindow->CheckIf_ShowRateUs(isWin)) {
        // Subscribed before Show, so even a popup that closes at once still starts the statistics.
        rateWindow->OnClose.Add(this, &EndWindow::ShowStats);
        rateWindow->Show();
    } else {
        ShowStats();
    }
}

// Undoes what a showing may have left behind: the two subscriptions that would call into a
// disabled window, and the settings button that Claim switched off.
void EndWindow::OnDisable() {
    StandardWindow::OnDisable();
    if (rateWindow) rateWindow->OnClose.RemoveAll(this);
    AdsManager::VideoStateChanged.RemoveAll(this);
    AllowSettings(true);
}

// Also sets isWin, so a preview from EndWindowDebug changes the level that LoadLevel picks as well
// as the titles.
void EndWindow::UpdateVisuals(EndReason endReason) {
    if (endReason == EndReason::None) endReason = LevelManager::Instance->GetEndReason();
    isWin = endReason == EndReason::Win;

    const Heading heading = HeadingFor(endReason);
    upPanel1->SetColor(heading.panelColor);
    upPanel2->SetColor(heading.panelColor);
    titleLine1->SetColor(heading.textColor);
    titleLine1->SetText(heading.line1);
    titleLine2->SetText(heading.line2);
    // Comparing with the heading's picture turns that one on and the others off in one pass,
    // whatever an earlier call left showing.
    for (const auto& picture : {neutralPicture, winPicture, wreckPicture, noFuelPicture}) {
        picture->SetActive(picture == heading.picture);
    }
}

EndWindow::Heading EndWindow::HeadingFor(EndReason endReason) const {
    if (endReason == EndReason::Win) return {colorYellow, colorTextYellow, "GREAT!", "PASSED", winPicture};
    if (endReason == EndReason::NoFuel) return {colorRed, colorTextRed, "NOT BAD", "OUT OF FUEL", noFuelPicture};
    if (IsWreck(endReason)) return {colorRed, colorTextRed, "NOT BAD", "CAR DESTROYED", wreckPicture};
    return neutral;
}

// Asks for the reason again instead of using isWin, which is false for a finished lap. A reason
// that fits neither test stays silent.
void EndWindow::PlayAudio() const {
    const EndReason reason = LevelManager::Instance->GetEndReason();
    const SoundBankSO& bank = *GameManager::Instance->SoundBank();
    // A finished lap sounds like a win, although its level is played again.
    if (reason == EndReason::Win || reason == EndReason::FinishLap) PlayAtPlayer(bank.WinSound());
    if (reason == EndReason::NoFuel || IsWreck(reason)) PlayAtPlayer(bank.FailSound());
}

void EndWindow::ShowStats() {
    // Without this, a popup shown and closed again later would start the count a second time.
    if (rateWindow) rateWindow->OnClose.RemoveAll(this);
    stats->ShowStats();
}

// The flag is shared with Collect_Video, so a tap on one claim button also blocks the other until
// the wait in Claim is over.
void EndWindow::Collect_Normal() {
    if (!isClaiming) Claim(false);
}

void EndWindow::Collect_Video() {
    if (!isClaiming) Claim(true);
}

// Its callers drop the task, so it runs on by itself. The buttons are locked before the first
// wait, as an ad may leave the screen up for a while.
engine::Task<> EndWindow::Claim(bool withVideo) {
    isClaiming = true;
    AllowSettings(false);
    stats->LockButtons();

    // Stays as constructed when neither branch starts an ad; the IsDone test then lets the payout
    // follow without a wait.
    engine::Task<> ad;
    if (withVideo) {
        // A video watched to its end has earned the doubled reward, also for a game that ends before the ad closes.
        AdsManager::VideoStateChanged.Add(this, [this](AdState state) {
            if (state == AdState::Success) stats->OfferDoubled();
        });
        ad = AdsManager::Instance->Task_ShowRewardedVideo(FinalRunStats::VideoPlacement, "DOUBLE_REWARDS");
    } else if (QNSDKWrapper::IsInterstitialsAvailable()) {
        ad = AdsManager::Instance->Task_ShowInterstitial("WIN_NEXT", "NORMAL_REWARDS");
    }
    if (!ad.IsDone()) co_await ad;
    // Taken off as soon as the ad is over, or the success of a later video elsewhere would offer
    // this run's doubled reward.
    AdsManager::VideoStateChanged.RemoveAll(this);

    // A video that was closed early, or never shown, grants nothing and falls through to the plain
    // reward.
    if (withVideo && AdsManager::Instance->rewardGranted) {
        stats->Collect_Video();
    } else {
        stats->Collect_Normal();
    }
    // The payout is not awaited and runs inside this wait: by default it pays after 0.5 seconds of
    // these 3. A delay shorter than FinalRunStats::delayToUpdateBank would start the next level
    // before the gold is paid.
    co_await engine::RealSeconds(delayToLoadNewLevel);
    // Cleared before the screen hides, so its next showing can be claimed again.
    isClaiming = false;
    LoadLevel();
}

void EndWindow::LoadLevel() {
    Hide();
    GameManager::Instance->ResetLevelData();
    // A special level lies beside the main ones: winning it passes none of them, and the player goes back to the last.
    const bool isSpecial = Levels::LevelsHelper::Instance().GetCurrentIndex() < 0;
    // A win at index 3 loads the next level; a loss at 3, or a win at -1, reloads.
    if (isWin && !isSpecial) {
        LevelLoader::Instance->LoadNextLevel();
    } else {
        LevelLoader::Instance->ReloadLevel();
    }
}

}  // namespace UI::Windows

void EndWindowDebug::Describe(engine::Type<EndWindowDebug>& type) {
    type.Field("endWindow", &EndWindowDebug::endWindow);
    type.Method("Test_SetWin", &EndWindowDebug::Test_SetWin);
    type.Method("Test_SetFail_PlayerDead", &EndWindowDebug::Test_SetFail_PlayerDead);
    type.Method("Test_SetFail_NoFuel", &EndWindowDebug::Test_SetFail_NoFuel);
}

void EndWindowDebug::Test_SetWin() {
    // A named reason bypasses LevelManager, so the preview needs no run that has ended.
    endWindow->UpdateVisuals(EndReason::Win);
}

void EndWindowDebug::Test_SetFail_PlayerDead() {
    endWindow->UpdateVisuals(EndReason::PlayerDead);
}

void EndWindowDebug::Test_SetFail_NoFuel() {
    endWindow->UpdateVisuals(EndReason::NoFuel);
}
