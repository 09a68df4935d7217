/*
 * Drives the main screen before a run: it places the camera at the car, greets the player, offers
 * upgrades and starts the level. Showing launches a task that waits for the car, fills the title
 * and upgrade buttons, and then branches on a stored first-run count. Hiding plays the closing
 * clip and puts off the last step of the base window. The upgrade buttons are refreshed, and their
 * periodic checks started and stopped, as a group, also at the request of a button during a press.
 */
#include "game/screens/windows/general_window.h"

#include "data/data.h"
#include "engine/animation/animation_player.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/helpers/task_utils.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/levels_helper.h"
#include "game/screens/garage/select_car_window.h"
#include "game/screens/hub/hud_manager.h"
#include "game/screens/widgets/save_notice.h"
#include "game/screens/widgets/upgrade_stat_button.h"
#include "game/screens/windows/loading_window.h"
#include "game/screens/windows/popups.h"
#include "game/screens/windows/tutorial_window.h"
#include "game/vehicles/camera/vehicle_camera_follow.h"
#include "game/vehicles/car/vehicle.h"
#include "ui/windows/ui_service.h"

namespace Levels::UI {

using Managers::LevelManager;
using ::UI::Windows::TutorialWindow;

namespace {

// In real seconds.
constexpr float OfferDelay = 0.3f;
constexpr float HiddenStepDelay = 1;

int StoredCount(const char* key) {
    return Core::Data()->GetProperty<int>(key)->Value();
}

}  // namespace

void GeneralWindow::Describe(engine::Type<GeneralWindow>& type) {
    type.Base<StandardWindow>();
    type.Field("levelNumberText", &GeneralWindow::levelNumberText).Attribute(engine::Required{});
    type.Field("levelText", &GeneralWindow::levelText).Attribute(engine::Required{});
    type.Field("viewpoint", &GeneralWindow::viewpoint);
    type.Field("viewTarget", &GeneralWindow::viewTarget);
    type.Field("rendererFeature", &GeneralWindow::rendererFeature);
    type.Field("upgradeStatButtonList", &GeneralWindow::upgradeStatButtonList);
    type.Field("anim", &GeneralWindow::anim);
    type.Field("openAnimClip", &GeneralWindow::openAnimClip);
    type.Field("closeAnimClip", &GeneralWindow::closeAnimClip);
    type.Field("objToDisableOnFirstRun", &GeneralWindow::objToDisableOnFirstRun);
    type.Method("OnButtonClick_Start", &GeneralWindow::OnButtonClick_Start);
    type.Method("OnPressPlay", &GeneralWindow::OnPressPlay);
    type.Method("ShowThisWindow", &GeneralWindow::ShowThisWindow);
}

void GeneralWindow::OnWillShow() {
    StandardWindow::OnWillShow();
    // The task is not awaited, so the camera button is checked without waiting for the car or the
    // greeting.
    Prepare();
    HUDManager::Instance->CheckIf_DisableCamerasButton();
}

void GeneralWindow::FrameCar() const {
    const auto level = LevelManager::Instance;
    const auto camera = VehicleCameraFollow::Instance;
    // Leaves the camera alone once the level has started or this window is hiding, so that it does
    // not fight whatever moves the camera then.
    if (!level || level->HasStarted() || !level->GetPlayer() || !camera || IsHiding()) return;
    const engine::Object& car = level->GetPlayer()->Owner();
    // Both points are in the car's own space, so the view keeps its angle to the car wherever the
    // car stands and however it is turned.
    camera->Owner().SetPosition(car.PointToWorld(viewpoint));
    camera->Owner().LookAt(car.PointToWorld(viewTarget));
}

engine::Task<> GeneralWindow::Prepare() {
    const auto hasCar = [] {
        return GameManager::Instance && LevelManager::Instance && LevelManager::Instance->GetPlayer();
    };
    // The buttons bind to the player's car and the title needs the level, so nothing below may run
    // earlier.
    co_await TaskUtils::WaitUntil(hasCar);
    ShowLevelTitle();
    // This has to come before the greeting, whose upgrade hint reads the buttons' levels; a button
    // that is not yet set up answers 0.
    for (const auto& button : upgradeStatButtonList) button->UpdateData();
    if (StoredCount(GlobalString::Tutorial_firstRun) > 0) {
        co_await GreetReturningPlayer();
    } else {
        GreetNewPlayer();
    }
    if (rendererFeature) rendererFeature->SetEnabled(true);
    UpdateVisualsAllButtons();
}

void GeneralWindow::ProcessBackRequest() {
    const auto picker = Core::UI()->GetWindow<SelectCarWindow>();
    // The back key closes the car picker if it is open and not already closing. Otherwise it does
    // nothing, and this screen stays.
    if (picker && !picker->IsHidden() && !picker->IsHiding()) picker->Hide();
}

void GeneralWindow::ShowLevelTitle() {
    const LevelsHelper& levels = LevelsHelper::Instance();
    // Neither the practice level, at index 0, nor a special level has a number.
    const int index = levels.GetCurrentIndex();
    levelNumberText->SetText(index > 0 ? GlobalString::LEVEL + std::to_string(index) : "");
    levelText->SetText(levels.GetLevel() ? levels.GetLevel()->Title() : "");
}

engine::Routine GeneralWindow::GreetReturningPlayer() {
    SetActiveObjects(true);
    const auto loading = Core::UI()->GetWindow<::UI::LoadingWindow>();
    // Lets the loading screen finish its transition before the opening clip plays, which would
    // otherwise run behind it. Without a loading window the wait is zero.
    co_await engine::RealSeconds(loading ? loading->ShowTransitionTime() : 0);
    anim->PlayClip(openAnimClip);
    const auto isPlaying = [this] { return anim->IsPlaying(); };
    co_await TaskUtils::WaitUntilFalse(isPlaying);
    // A quick player is on the road or in a popup by now, where the hint would point at nothing.
    if (IsFocused() && !IsHiding()) TutorialUpgradeCheck();
    StartCheckingAllButtons();
}

void GeneralWindow::GreetNewPlayer() {
    HUDManager::Instance->PanelTutorial()->ShowObject(TutorialWindow::FirstRunHint);
    // The flag is false only the first time, when exchange returns the old value and sets it, so
    // the car picker opens by itself once for this window.
    SetActiveObjects(false);
    // The screen also shows again on the way back from the garage or the map.
    if (!std::exchange(hasOfferedCars, true)) HUDManager::Instance->OpenWindow(PanelsType::SelectCar);
}

void GeneralWindow::OnShown() {
    StandardWindow::OnShown();
    MakeOffers();
}

engine::Task<> GeneralWindow::MakeOffers() {
    co_await engine::RealSeconds(OfferDelay);
    if (GameManager::Instance->AutoStartsForDevelopers()) OnPressPlay();
    // The offer to play again comes after the short delay and only when all the main levels are
    // done.
    if (!CheckIf_ShowPlayAgain()) co_return;
    if (const auto popup = Core::UI()->GetWindow<::UI::Windows::PlayAgainWindow>()) popup->Show();
}

void GeneralWindow::OnWillHide() {
    anim->PlayClip(closeAnimClip);
    StandardWindow::OnWillHide();
}

void GeneralWindow::OnHidden() {
    FinishHiding();
}

engine::Task<> GeneralWindow::FinishHiding() {
    // The base window's step is put off for a second, and the player may have brought the screen
    // back by then. The feature is switched off only if the window is still hidden, or it would be
    // lost to a screen that had switched it on again.
    co_await engine::RealSeconds(HiddenStepDelay);
    StandardWindow::OnHidden();
    if (rendererFeature && IsHidden()) rendererFeature->SetEnabled(false);
}

void GeneralWindow::OnButtonClick_Start() {
    // A player who taps Play at once would otherwise read only after the run that a new game had begun.
    if (const auto notice = Get<SaveDamageNotice>(); notice && notice->TellBeforeARun()) return;
    HUDManager::Instance->CloseAllPanels();
    OnPressPlay();
}

void GeneralWindow::OnPressPlay() {
    // The automatic start comes straight here, past the notice and the closing of the panels.
    Hide();
    LevelManager::Instance->StartLevel();
}

void GeneralWindow::UpdateVisualsAllButtons() {
    // Each button decides for itself what to show; one in the middle of a press ignores this.
    for (const auto& button : upgradeStatButtonList) button->UpdateButtonState();
}

void GeneralWindow::StartCheckingAllButtons() {
    for (const auto& button : upgradeStatButtonList) button->StartChecking();
}

void GeneralWindow::StopCheckingAllButtons() {
    for (const auto& button : upgradeStatButtonList) button->StopChecking();
}

void GeneralWindow::TutorialUpgradeCheck() {
    // The hint is for a player who has never upgraded: the stored count must be 0 and no button
    // may be above level 1. An attribute without a car reads 0 and so does not hold the hint back.
    if (StoredCount(GlobalString::UpgradePressed) != 0) return;
    const auto isUpgraded = [](const auto& button) { return button->GetLevelOfAttribute() > 1; };
    if (std::ranges::any_of(upgradeStatButtonList, isUpgraded)) return;
    HUDManager::Instance->PanelTutorial()->ShowObject(TutorialWindow::UpgradeHint);
}

bool GeneralWindow::CheckIf_ShowPlayAgain() const {
    const LevelsHelper& levels = LevelsHelper::Instance();
    const auto data = levels.GetLevelData();
    // Indices start at 0, so with ten levels only index 9 or above passes, as 9 + 1 reaches 10.
    // The level must also have data, be completed and have had its reward taken.
    return levels.GetCurrentIndex() + 1 >= levels.GetMaxLvlCount() && data && data->IsCompleted() &&
           data->IsRewardTaken();
}

void GeneralWindow::SetActiveObjects(bool state) {
    for (const auto& object : objToDisableOnFirstRun) object->SetActive(state);
}

}  // namespace Levels::UI
