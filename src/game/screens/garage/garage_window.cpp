/*
 * Runs the garage screen on top of RepairWindow: it binds the upgrade buttons to the player's car,
 * redraws them when the balance moves, and offers a full repair for a rewarded video. Initialize
 * collects the buttons once, OnWillShow binds them and subscribes to the store, and OnWillHide
 * unsubscribes. OnShown starts the repair timer and shows the hint a limited number of times. The
 * video repair passes through a static ad event, which RepairAllForVideo subscribes to and
 * RepairForVideoStateChanged leaves once the outcome is in.
 */
#include "game/screens/garage/garage_window.h"

#include <algorithm>

#include "core/core.h"
#include "data/data.h"
#include "engine/canvas/controls/control.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/progress/parts.h"
#include "game/screens/hub/hud_manager.h"
#include "game/screens/widgets/number_text.h"
#include "game/screens/widgets/upgrade_button.h"
#include "game/screens/windows/chapter_window.h"
#include "game/vehicles/car/vehicle.h"
#include "store/store.h"
#include "ui/windows/ui_service.h"

namespace UI::Windows {

using Managers::AdsManager;
using Managers::AdState;

namespace {

// The counter lives in the data service and not in the window, so OnShown and the static reset
// work on the same property.
auto HintsShown() {
    return Core::Data()->GetProperty<int>("GarageShownCounter");
}

}  // namespace

void GarageWindow::Describe(engine::Type<GarageWindow>& type) {
    type.Base<RepairWindow>();
    type.Field("exitButton", &GarageWindow::exitButton).Attribute(engine::Required{});
    type.Field("tutorialObjectID", &GarageWindow::tutorialObjectID);
    type.Field("repairAllButton", &GarageWindow::repairAllButton);
    type.Field("repairAllGaragePlacement", &GarageWindow::repairAllGaragePlacement);
    type.Field("repairTimePanel", &GarageWindow::repairTimePanel);
    type.Field("repairTimer", &GarageWindow::repairTimer).Attribute(engine::Required{});
    type.Field("timeToRepair", &GarageWindow::timeToRepair);
    type.Method("RepairAllForVideo", &GarageWindow::RepairAllForVideo);
}

void GarageWindow::ResetGarageWindow() {
    Core::Data()->GetProperty<bool>("IsGarageShown")->SetValue(false);
    HintsShown()->SetValue(0);
}

void GarageWindow::Initialize() {
    RepairWindow::Initialize();
    exitButton->Clicked.Add(this, &GarageWindow::OnButtonClick_Exit);
    // Inactive children are included so that a button hidden at this moment still gets its car and
    // its updates; the list is not gathered again later.
    upgradeButtons = Owner().GetAllInChildren<Levels::UI::UpgradeButton>(engine::Inactive::Include);
}

void GarageWindow::Deinitialize() {
    RepairWindow::Deinitialize();
    if (exitButton) exitButton->Clicked.RemoveAll(this);
}

// Without a player car only the base class's part runs: no button is bound and the balance is not
// watched.
void GarageWindow::OnWillShow() {
    RepairWindow::OnWillShow();
    const auto car = PlayerCar();
    if (!car) return;
    for (const auto& button : upgradeButtons) button->Initialize(car);
    car->RestoreDetachedParts();
    // The panel starts out hidden, and RepairTimer brings it up only if time is still left after
    // its first step.
    repairTimePanel->SetActive(false);
    Core::Store()->CurrencyCountChanged.Add(this, &GarageWindow::OnBalanceChanged);
}

void GarageWindow::OnShown() {
    RepairWindow::OnShown();
    Start(RepairTimer());
    const auto shown = HintsShown();
    // With a limit of 2, the openings that find the counter at 0 and 1 show the hint and raise it,
    // and the one that finds 2 stops here.
    if (shown->Value() >= GameManager::Instance->Config()->MaxGarageTutShows()) return;
    HUDManager::Instance->PanelTutorial()->ShowObject(tutorialObjectID);
    shown->SetValue(shown->Value() + 1);
}

void GarageWindow::OnWillHide() {
    RepairWindow::OnWillHide();
    // Undoes the subscription from OnWillShow, so a change of balance no longer redraws a garage
    // that is hidden.
    Core::Store()->CurrencyCountChanged.RemoveAll(this);
    // The back key is no touch, and would leave the hint over the next screen.
    const auto hints = HUDManager::Instance->PanelTutorial();
    if (hints->IsObjectEnabled(tutorialObjectID)) hints->HideActiveObject();
}

void GarageWindow::OnBalanceChanged() {
    UpdateVisualsAllButtons();
    RefreshUI();
}

void GarageWindow::UpdateVisualsAllButtons() {
    for (const auto& button : upgradeButtons) button->UpdateVisuals();
}

void GarageWindow::CheckVideoButton() {
    // Between runs the structure is whole, since it follows the car's health; the parts keep their wear.
    const bool isDamaged = parts && std::ranges::any_of(parts->AttributesList(), &AttributeVehicleBase::HasDamage);
    repairAllButton->Owner().SetActive(isDamaged && AdsManager::IsVideoPlacementReady(repairAllGaragePlacement));
}

void GarageWindow::RepairAllForVideo() {
    // The exchange sets the flag and returns its old value in one step, so a second press while a
    // video is pending neither subscribes nor asks for a video again.
    if (std::exchange(isWaitingForVideo, true)) return;
    // Subscribing comes before the request, so that a state reported during the call itself is not
    // missed.
    AdsManager::VideoStateChanged.Add(this, &GarageWindow::RepairForVideoStateChanged);
    AdsManager::Instance->ShowRewardedVideo(repairAllGaragePlacement);
}

void GarageWindow::RepairForVideoStateChanged(AdState state) {
    // Opened is only a step on the way; the flag and the subscription must last until the state
    // that follows.
    if (state == AdState::Opened) return;
    isWaitingForVideo = false;
    // The event is static and the pit stop's video reports through it too, so a subscription left
    // behind would repair the car for a video shown elsewhere.
    AdsManager::VideoStateChanged.RemoveAll(this);
    if (state == AdState::Success && PlayerCar()) PlayerCar()->RepairAll();
}

// Each step takes a second off before drawing: a value of 3 shows 2, then 1, then hides the panel
// at 0. The rest is kept in the field, so reopening the garage goes on from there. A value of 0 or
// less skips the loop and leaves the panel hidden.
engine::Routine GarageWindow::RepairTimer() {
    while (IsVisible() && timeToRepair > 0) {
        timeToRepair -= 1;
        if (timeToRepair > 0) repairTimer->SetText(NumberText::Clock(timeToRepair));
        repairTimePanel->SetActive(timeToRepair > 0);
        co_await engine::RealSeconds(1);
    }
}

// If there is no chapter window, the garage just closes.
void GarageWindow::OnButtonClick_Exit() {
    Hide();
    if (const auto map = Core::UI()->GetWindow<Levels::UI::ChapterWindow>()) map->Show();
}

}  // namespace UI::Windows
