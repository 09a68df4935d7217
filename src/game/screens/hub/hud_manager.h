#pragma once

#include "engine/scene/component.h"
#include "game/flow/boot/screen_hub.h"

namespace engine {
class AnimationPlayer;
class Button;
class Image;
class Joystick;
class Text;
}  // namespace engine

namespace Halvenir::UI {
class Window;
}

namespace QNVehiclePhysics {
class Vehicle;
}

namespace UI::Windows {
class TutorialWindow;
}

class EnemiesIcons;
class LapsElement;
class PlayerBar;
class ValueDisplayStages;
enum class PartType;

/// What the hub needs of the speech bubble.
class ISpeechBubble {
public:
    virtual ~ISpeechBubble() = default;
    virtual bool IsDuringDialog() const = 0;
    /// Whether the bubble has left the screen.
    virtual bool IsNOTActiveInHierarchy() const = 0;
    virtual void HideDialogForce(bool resetTime) = 0;
};

/// The hub through which the game works its screens. It finds windows by their keys, and skips those that are missing.
class HUDManager : public engine::Component, public IScreenHub {
public:
    static void Describe(engine::Type<HUDManager>& type);

    static inline engine::Ref<HUDManager> Instance;

    /// A type outside the enumeration is logged as an error.
    void OpenWindow(PanelsType panelType) override;
    /// Waits for a running dialog first.
    void HideWindow(PanelsType panelType) override;
    /// Hides the start, fail, win and main screens.
    void CloseAllPanels() override;
    /// Only the start and fail screens ever count as opened.
    bool IsPanelOpened(PanelsType panelType) const;
    void HideHud();

    /// Shows the health of the player's car.
    void UpdateHp() override;
    void UpdateFuel(float value);
    void UpdateCollectedCounter(int value) override;
    void SetJoystick(bool isHorizontalBlocked, bool isVerticalBlocked, bool changeVisibility) override;

    // Without a speech bubble there is never a dialog.
    bool IsDuringDialog() const;
    void HideDialogForce(bool resetTime) override;

    void ChangeLine(int value);
    void Repair(PartType partType, float repairValue);
    void RepairAll();
    void RestartLevel();
    void OnToggleChangeTimescale(bool enable);
    void OnClickButtonInfo();
    void CheckIf_DisableCamerasButton();

    /// The window that holds the hints.
    engine::Ref<UI::Windows::TutorialWindow> PanelTutorial() const;
    void SetPanelTutorial(engine::Ref<UI::Windows::TutorialWindow> window) { panelTutorial = window; }

    engine::Ref<engine::Joystick> Joystick() const override { return joystickObj; }
    engine::Ref<ITutorialHints> TutorialHints() const override;
    engine::Ref<IPartIcons> PartIcons() const override;
    engine::Ref<IScoreList> ScoreList() const override;
    /// Takes a stick that was made after the HUD.
    void AttachJoystick(engine::Ref<engine::Joystick> stick) { joystickObj = stick; }
    const engine::Ref<PlayerBar>& PlayerHPSlider() const { return playerHPSlider; }
    const engine::Ref<::EnemiesIcons>& EnemiesIcons() const { return enemiesIcons; }
    /// May be empty.
    const engine::Ref<ISpeechBubble>& PanelDialog() const { return panelDialog; }
    /// Takes a bubble that was made after the HUD.
    void AttachSpeechBubble(engine::Ref<ISpeechBubble> bubble) { panelDialog = bubble; }
    /// The bar with the balance and the settings and camera buttons, above every screen.
    engine::Ref<Halvenir::UI::Window> TopBar() const;
    const engine::Ref<engine::Button>& SettingButton() const { return settingButton; }

private:
    void OnCreate() override;
    void OnFirstFrame() override;

    engine::Task<> HideWhenDialogHasEnded(PanelsType panelType);
    void BeforeLevelUnload();
    void OnAfterLevelLoad();
    void AfterLevelUnload();
    void OnLevelStarted();
    void ResetWarnings();
    void OnPlayerLoaded(engine::Ref<QNVehiclePhysics::Vehicle> vehicle) { veh = vehicle; }
    void OnChangeLine(bool toRight);
    void OnUpdateCounter();
    void OnPlayerHealthReset();
    void OnScoreEarned(int vehicleId, int score);

    engine::Ref<engine::Joystick> joystickObj;
    engine::Ref<PlayerBar> playerHPSlider;
    engine::Ref<::EnemiesIcons> enemiesIcons;
    engine::Ref<ISpeechBubble> panelDialog;
    engine::Ref<engine::Button> settingButton;
    engine::Ref<ValueDisplayStages> hpStages;
    engine::Ref<ValueDisplayStages> fuelStages;
    engine::Ref<engine::Image> fuelBar;
    engine::Ref<LapsElement> laps;
    engine::Ref<UI::Windows::TutorialWindow> panelTutorial;
    engine::Ref<engine::Text> collectedCounter;
    engine::Ref<engine::Object> collectedCounterParent;
    engine::Ref<engine::AnimationPlayer> animationOnUpdateCounter;
    engine::Ref<engine::AnimationPlayer> leftArrowAnim;
    engine::Ref<engine::AnimationPlayer> rightArrowAnim;
    engine::Ref<engine::Button> camerasButton;

    engine::Ref<QNVehiclePhysics::Vehicle> veh;
};
