#pragma once

#include "engine/runtime/ref.h"
#include "game/flow/enums.h"
#include "states/window_roles.h"

namespace engine {
class Joystick;
}

// What the game's flow asks of the screens, which lie above it and implement these.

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

/// The window of the tutorial's hints.
class ITutorialHints {
public:
    virtual ~ITutorialHints() = default;

    // The indexes of the hints that code shows.
    static constexpr int FirstRunHint = 0;
    static constexpr int SteeringHint = 1;
    static constexpr int UpgradeHint = 2;
    static constexpr int PitStopHint = 4;
    static constexpr int GarageHint = 6;

    /// Replaces the hint on show after `startDelay` real seconds. A negative index does nothing.
    virtual void ShowObject(int id, float startDelay) = 0;
    virtual void HideActiveObject() = 0;
};

/// The lamps of the player's health bar.
class IPartIcons {
public:
    virtual ~IPartIcons() = default;

    virtual void SetActivePartIcon(bool state, AttributeTypeVehicle typeVehicle) = 0;
    virtual void SetColorPartIcon(AttributeTypeVehicle typeVehicle, ColorType colorType) = 0;
};

/// The scores of a level that is won by points.
class IScoreList {
public:
    virtual ~IScoreList() = default;

    /// A tie counts for the player.
    virtual bool CheckIf_playerWin() const = 0;
};

/// The loading window, which also covers the way to a pit stop.
class ICurtain : public virtual Halvenir::UI::PredefinedWindows::ILoadingWindow {
public:
    /// Makes the next showing black. It does not show the window.
    virtual void ShowBlackScreen() = 0;
    virtual float ShowTransitionTime() const = 0;
    virtual float HideTransitionTime() const = 0;
};

/// The hub through which the game works its screens. It publishes itself when it is created.
class IScreenHub {
public:
    virtual ~IScreenHub() = default;

    static inline engine::Ref<IScreenHub> Instance;

    virtual void OpenWindow(PanelsType panelType) = 0;
    virtual void HideWindow(PanelsType panelType) = 0;
    virtual void CloseAllPanels() = 0;
    virtual void HideDialogForce(bool resetTime) = 0;
    /// Shows the health of the player's car.
    virtual void UpdateHp() = 0;
    virtual void UpdateCollectedCounter(int value) = 0;
    virtual void SetJoystick(bool isHorizontalBlocked, bool isVerticalBlocked, bool changeVisibility) = 0;

    // Any of these may be missing.
    virtual engine::Ref<engine::Joystick> Joystick() const = 0;
    virtual engine::Ref<ITutorialHints> TutorialHints() const = 0;
    virtual engine::Ref<IPartIcons> PartIcons() const = 0;
    virtual engine::Ref<IScoreList> ScoreList() const = 0;
};
