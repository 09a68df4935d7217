#include "game/screens/windows/popups.h"

#include "engine/canvas/controls/control.h"
#include "engine/content/content_node.h"
#include "game/flow/boot/game_manager.h"
#include "game/screens/hub/hud_manager.h"
#include "game/vehicles/camera/vehicle_camera_follow.h"
#include "ui/windows/hierarchy.h"
#include "ui/windows/ui_service.h"

namespace UI::Windows {

void PausingWindow::Describe(engine::Type<PausingWindow>& type) {
    type.Abstract().Base<FreeWindow>();
}

bool PausingWindow::IsAnyPausing(const Halvenir::UI::Hierarchy& windows) {
    // Asked every frame of a pit stop, so it makes no list.
    return std::ranges::any_of(windows.Windows(), [](const engine::Ref<Halvenir::UI::Window>& window) {
        const auto popup = window.As<PausingWindow>();
        return popup && popup->isPausing;
    });
}

void PausingWindow::ShowInternal(Halvenir::UI::ShowCall call) {
    // The top bar rests once a popup begins to show, but a show may first wait in the queue for a screen that comes
    // up, and a second tap on the bar meanwhile would put one popup over the other.
    if (IsAnotherUpOrComing()) {
        LogElementEvent("Show call refused, because another pausing popup is up or on its way.");
        return call->Terminate();
    }
    FreeWindow::ShowInternal(std::move(call));
}

bool PausingWindow::IsAnotherUpOrComing() const {
    const auto hierarchy = ParentHierarchy();
    return hierarchy &&
           std::ranges::any_of(hierarchy->Windows(), [this](const engine::Ref<Halvenir::UI::Window>& window) {
               const auto popup = window.As<PausingWindow>();
               return popup && popup != this &&
                      (popup->IsVisible() || popup->IsShowing() || popup->IsRegisteredInShowQueue());
           });
}

void PausingWindow::OnWillShow() {
    FreeWindow::OnWillShow();
    isPausing = true;
    engine::Time::SetScale(0);
    RestTopBar(true);
}

void PausingWindow::OnWillHide() {
    FreeWindow::OnWillHide();
    isPausing = false;
    if (ParentHierarchy() && IsAnyPausing(*ParentHierarchy())) return;
    RestTopBar(false);
    engine::Time::SetScale(GameManager::Instance->TimeScale());
}

void PausingWindow::RestTopBar(bool isResting) {
    const auto bar = HUDManager::Instance ? HUDManager::Instance->TopBar() : nullptr;
    if (!bar) return;
    if (isResting) {
        bar->Disable();
    } else if (bar->IsVisible()) {
        bar->Enable();
    }
    // Greyed, so that they look what they are: buttons that take no tap.
    for (const auto& control : bar->Owner().GetAllInChildren<engine::Control>(engine::Inactive::Include)) {
        control->SetInteractable(!isResting);
    }
}

void PausingWindow::OnLateFrame() {
    if (!isPausing) return;
    // A screen that has come up over the popup hides it from the player, with the game stopped behind them both.
    const auto top = Core::UI()->GetCurrentFocusedWindow();
    if (top && top != this && top.As<Halvenir::UI::StandardWindow>()) {
        const auto hierarchy = ParentHierarchy();
        if (hierarchy && !hierarchy->Commands().IsWaiting(*this, Halvenir::UI::UITask::Kind::Hide)) Hide();
        return;
    }
    // Slow motion fades and ends in real time, and would set the game going behind the popup.
    engine::Time::SetScale(0);
}

void CameraView::Describe(engine::Type<CameraView>& type) {
    type.Field("toggle", &CameraView::toggle).Attribute(engine::Required{});
    type.Field("back", &CameraView::back);
    type.Field("up", &CameraView::up);
}

void CameraWindow::Describe(engine::Type<CameraWindow>& type) {
    type.Base<PausingWindow>();
    type.Field("views", &CameraWindow::views);
    type.Method("ChangeCameraTo", &CameraWindow::ChangeCameraTo);
}

void CameraWindow::Initialize() {
    GameManager::NewLevelManager.Add(this, &CameraWindow::ApplyView);
}

void CameraWindow::ChangeCameraTo(int index) {
    if (index < 0 || index >= std::ssize(views)) return;
    for (int i = 0; i < std::ssize(views); ++i) views[i].toggle->SetOnSilently(i == index);
    ApplyView();
    // The camera moves in game time, so the choice shows only once the popup has gone.
    Hide();
}

void CameraWindow::ApplyView() {
    const auto camera = VehicleCameraFollow::Instance;
    const auto view = std::ranges::find_if(views, [](const CameraView& each) { return each.toggle->IsOn(); });
    if (!camera || view == views.end()) return;
    camera->Reset();
    camera->SetOffset(camera->BackCamera() + view->back, camera->UpCamera() + view->up, camera->RightCamera());
}

void PlayAgainWindow::Describe(engine::Type<PlayAgainWindow>& type) {
    type.Base<FreeWindow>();
    type.Method("Close", &PlayAgainWindow::Close);
}

void PlayAgainWindow::OnWillShow() {
    FreeWindow::OnWillShow();
    GameManager::Instance->PauseTime(ShowTransitionTime());
}

void PlayAgainWindow::OnWillHide() {
    FreeWindow::OnWillHide();
    GameManager::Instance->UnPauseTime(HideTransitionTime());
}

}  // namespace UI::Windows
