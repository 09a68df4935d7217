/*
 * Keeps a repair screen in step with the player's car from just before it shows until it begins to
 * hide. OnWillShow subscribes RefreshUI to the car's attribute groups, so a changed value redraws
 * the part buttons and rechecks the video offer. OnShown adds a timed routine that repeats the
 * video check on its own, and OnWillHide ends both.
 */
#include "game/screens/garage/repair_window.h"

#include "core/config/config.h"
#include "core/core.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/parts.h"
#include "game/screens/garage/pit_stop_config.h"
#include "game/screens/garage/repair_buttons.h"
#include "game/vehicles/car/vehicle.h"

// `check` is taken by value, so the suspended routine owns it and a caller may pass a temporary
// lambda. What that lambda captures must still outlive the routine.
engine::Routine KeepCheckingVideo(std::function<void()> check) {
    while (true) {
        check();
        co_await engine::Seconds(GameManager::Instance->Config()->TimeToReCheckVideo());
    }
}

namespace UI::Windows {

using Config::PitStopConfig;

void RepairWindow::Describe(engine::Type<RepairWindow>& type) {
    type.Base<StandardWindow>();
}

engine::Ref<QNVehiclePhysics::Vehicle> RepairWindow::PlayerCar() {
    const auto level = Managers::LevelManager::Instance;
    return level ? level->GetPlayer() : nullptr;
}

void RepairWindow::Initialize() {
    StandardWindow::Initialize();
    partButtons = Owner().GetAllInChildren<Levels::UI::PartButton>(engine::Inactive::Include);
    pitStopConfig = Core::Config()->GetDeserializedPropertyTree<PitStopConfig>(PitStopConfig::ConfigKey);
}

void RepairWindow::OnWillShow() {
    StandardWindow::OnWillShow();
    // Must come before `parts` is replaced, since it unsubscribes from the groups of the car shown
    // last.
    StopFollowingParts();
    parts = PlayerCar() ? PlayerCar()->Get<Parts>() : nullptr;
    if (!parts) return;
    parts->Init();
    // No hit wears the structure down. It stands for the car's health, which its repair sets in turn.
    if (const auto structure = parts->GetAttribute(AttributeTypeVehicle::Structure)) {
        // With a maximum of 200 and a car at 30 of 120 health, the structure gets 200 * 30 / 120 =
        // 50.
        structure->UpdateHealthState(structure->GetMaxValue() * PlayerCar()->GetHP() / PlayerCar()->GetMaxHP());
    }
    for (const auto& button : partButtons) button->Initialize(pitStopConfig, *parts);
    for (AttributeVehicleBase& group : parts->AttributesList()) {
        group.CurrValueChanged.Add(this, &RepairWindow::RefreshUI);
    }
    CheckVideoButton();
}

void RepairWindow::OnShown() {
    StandardWindow::OnShown();
    // Stopping first keeps a single loop, even if the window is shown again without hiding.
    cor_checkVideo.Stop();
    cor_checkVideo = Start(KeepCheckingVideo([this] { CheckVideoButton(); }));
}

void RepairWindow::OnWillHide() {
    StandardWindow::OnWillHide();
    cor_checkVideo.Stop();
    StopFollowingParts();
}

void RepairWindow::StopFollowingParts() {
    if (!parts) return;
    for (AttributeVehicleBase& group : parts->AttributesList()) group.CurrValueChanged.RemoveAll(this);
}

void RepairWindow::RefreshUI() {
    for (const auto& button : partButtons) button->Refresh();
    CheckVideoButton();
}

}  // namespace UI::Windows
