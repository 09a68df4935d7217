#pragma once

#include "engine/scene/component.h"

namespace engine {
class AnimationPlayer;
class Button;
class Image;
class Joystick;
class Text;
}  // namespace engine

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

/// The screens that the hub knows.
enum class PanelsType {
    Start,
    End,
    Win,
    Fail,
    Crash,
    Meta,
    SlowMotion,
    FullScreenDialog,
    HUD,
    Garage,
    Chapter,
    General,
    TopHud,
    CameraWindow,
    Settings,
    SelectCar,
};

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
class HUDManager : public engine::Component {
public:
    static void Describe(engine::Type<HUDManager>& type);

    static inline engine::Ref<HUDManager> Instance;

    /// A type outside the enumeration is logged as an error.
    void OpenWindow(PanelsType panelType);
    /// Waits for a running dialog first.
    void HideWindow(PanelsType panelType);
    /// Hides the start, fail, win and main screens.
    void CloseAllPanels();
    /// Only the start and fail screens ever count as opened.
    bool IsPanelOpened(PanelsType panelType) const;
    void HideHud();

    /// Shows the health of the player's car.
    void UpdateHp();
    void UpdateFuel(float value);
    void UpdateCollectedCounter(int value);
    void SetJoystick(bool isHorizontalBlocked, bool isVerticalBlocked, bool changeVisibility);

    // Without a speech bubble there is never a dialog.
    bool IsDuringDialog() const;
    void HideDialogForce(bool resetTime);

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

    /// May be left out.
    engine::Ref<engine::Joystick> joystickObj;
    engine::Ref<PlayerBar> playerHPSlider;
    engine::Ref<EnemiesIcons> enemiesIcons;
    /// May be left out.
    engine::Ref<ISpeechBubble> panelDialog;
    engine::Ref<engine::Button> settingButton;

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
