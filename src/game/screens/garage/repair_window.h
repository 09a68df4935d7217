#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/windows/window_kinds.h"

namespace Config {
class PitStopConfig;
}

namespace Levels::UI {
class PartButton;
}

namespace QNVehiclePhysics {
class Vehicle;
}

class Parts;

/// Calls `check` at once, and then as often as the settings want a video's offer looked at again.
engine::Routine KeepCheckingVideo(std::function<void()> check);

namespace UI::Windows {

/// What the pit stop and the garage share: part buttons that follow the player's car for as long as the window is up,
/// and the offer of a full repair for a video.
class RepairWindow : public Halvenir::UI::StandardWindow {
public:
    static void Describe(engine::Type<RepairWindow>& type);

    void RefreshUI();
    /// Shows the offer exactly while it stands.
    virtual void CheckVideoButton() = 0;

protected:
    /// Empty between two levels.
    static engine::Ref<QNVehiclePhysics::Vehicle> PlayerCar();

    void Initialize() override;
    void OnWillShow() override;
    void OnShown() override;
    void OnWillHide() override;

    std::shared_ptr<Config::PitStopConfig> pitStopConfig;
    /// Those of the car that the window last showed.
    engine::Ref<Parts> parts;

private:
    void StopFollowingParts();

    std::vector<engine::Ref<Levels::UI::PartButton>> partButtons;
    engine::RoutineHandle cor_checkVideo;
};

}  // namespace UI::Windows
