#pragma once

#include <string>

#include "game/ads/ads_manager.h"
#include "game/flow/boot/global_string.h"
#include "game/screens/garage/repair_window.h"
#include "game/screens/windows/tutorial_window.h"

namespace engine {
class Button;
class Control;
class Text;
}  // namespace engine

namespace Levels::UI {
class UpgradeButton;
}

namespace UI::Windows {

/// Repairs and upgrades between runs. The `GarageManager` puts the car on its stage behind it.
class GarageWindow final : public RepairWindow {
public:
    static void Describe(engine::Type<GarageWindow>& type);

    /// Lets the hint show again.
    static void ResetGarageWindow();

    void RepairAllForVideo();
    /// Leaves for the map.
    void OnButtonClick_Exit();
    void UpdateVisualsAllButtons();
    void CheckVideoButton() override;

private:
    void Initialize() override;
    void Deinitialize() override;
    void OnWillShow() override;
    void OnShown() override;
    void OnWillHide() override;

    void OnBalanceChanged();
    void RepairForVideoStateChanged(Managers::AdState state);
    engine::Routine RepairTimer();

    engine::Ref<engine::Button> exitButton;
    int tutorialObjectID = TutorialWindow::GarageHint;
    engine::Ref<engine::Control> repairAllButton;
    std::string repairAllGaragePlacement = GlobalString::GARAGE_REPAIR;
    engine::Ref<engine::Object> repairTimePanel;
    engine::Ref<engine::Text> repairTimer;
    /// Real seconds, which count down only while the garage shows. Only content sets them.
    float timeToRepair = 0;

    std::vector<engine::Ref<Levels::UI::UpgradeButton>> upgradeButtons;
    bool isWaitingForVideo = false;
};

}  // namespace UI::Windows
