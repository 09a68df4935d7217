#pragma once

#include <memory>
#include <vector>

#include "ui/windows/window_kinds.h"

namespace engine {
class AnimationClip;
class AnimationPlayer;
class Text;
}  // namespace engine

class UpgradeStatButton;

namespace Levels::UI {

/// The main screen between runs: the level's title, the upgrades and the Play button.
class GeneralWindow final : public Halvenir::UI::StandardWindow, public Halvenir::UI::IBackRequestHandler {
public:
    static void Describe(engine::Type<GeneralWindow>& type);

    /// There is nothing to go back to; but the car picker, which lies over it outside the focus, closes.
    void ProcessBackRequest() override;

    void OnButtonClick_Start();
    /// Starts the run without closing the other panels.
    void OnPressPlay();
    void ShowThisWindow() { Show(); }

    void UpdateVisualsAllButtons();
    void StartCheckingAllButtons();
    void StopCheckingAllButtons();
    /// Points out the upgrades to a player who has never bought one.
    void TutorialUpgradeCheck();
    /// Whether the last level has been won and paid.
    bool CheckIf_ShowPlayAgain() const;
    /// Switches what a first run does without.
    void SetActiveObjects(bool state);

private:
    void OnWillShow() override;
    void OnShown() override;
    void OnWillHide() override;
    void OnHidden() override;
    void OnLateFrame() override { FrameCar(); }

    void FrameCar() const;
    engine::Task<> Prepare();
    void ShowLevelTitle();
    engine::Routine GreetReturningPlayer();
    void GreetNewPlayer();
    engine::Task<> MakeOffers();
    engine::Task<> FinishHiding();

    engine::Ref<engine::Text> levelNumberText;
    engine::Ref<engine::Text> levelText;
    /// Where the main camera stands and looks until the run starts, in the car's own space.
    engine::Vec3 viewpoint{0, 4, -10};
    engine::Vec3 viewTarget;
    /// A screen pass that runs while the screen is up. It may be left out.
    engine::Ref<engine::Component> rendererFeature;
    std::vector<engine::Ref<UpgradeStatButton>> upgradeStatButtonList;
    engine::Ref<engine::AnimationPlayer> anim;
    std::shared_ptr<engine::AnimationClip> openAnimClip;
    std::shared_ptr<engine::AnimationClip> closeAnimClip;
    std::vector<engine::Ref<engine::Object>> objToDisableOnFirstRun;

    bool hasOfferedCars = false;
};

}  // namespace Levels::UI
