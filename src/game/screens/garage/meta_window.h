#pragma once

#include <string>

#include "game/ads/ads_manager.h"
#include "game/screens/garage/repair_window.h"
#include "game/screens/windows/tutorial_window.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace UI::Windows {

/// The pit stop between two laps. However it is left, the next lap starts when it has hidden.
class MetaWindow final : public RepairWindow, public Halvenir::UI::IBackRequestHandler {
public:
    static void Describe(engine::Type<MetaWindow>& type);

    /// Seconds and hundredths, as in "09:50".
    static std::string GetFormattedTime(float value);
    static void ResetIsMetaShown();

    void OnButtonClick_Repair();
    void OnButtonClick_Skip();
    void ProcessBackRequest() override { OnButtonClick_Skip(); }
    void CheckVideoButton() override;

private:
    void Initialize() override;
    void Deinitialize() override;
    void OnWillShow() override;
    void OnShown() override;
    void OnWillHide() override;
    void OnHidden() override;

    engine::Routine Countdown();
    void RepairVideoStateChanged(Managers::AdState state);
    void SkipInterstitialStateChanged(Managers::AdState state);
    void SetInteractable(bool value);

    engine::Ref<engine::Button> repair;
    engine::Ref<engine::Button> skip;
    engine::Ref<engine::Text> countdownLabel;
    engine::Ref<engine::Object> fixAllButton;
    /// The countdown waits while this hint shows.
    int tutorialObjectID = TutorialWindow::PitStopHint;
    std::string RV_REPAIR_Placement = "RV_REPAIR";

    engine::RoutineHandle countdownRoutine;
};

}  // namespace UI::Windows
