#pragma once

#include <vector>

#include "ui/windows/window_kinds.h"

namespace engine {
class Toggle;
}

namespace UI::Windows {

/// A popup under which the game stands still. Time comes back when the last such popup hides.
class PausingWindow : public Halvenir::UI::FreeWindow {
public:
    static void Describe(engine::Type<PausingWindow>& type);

    /// Whether such a popup is up or coming, so that the game stands still for the player.
    static bool IsAnyPausing(const Halvenir::UI::Hierarchy& windows);

protected:
    void ShowInternal(Halvenir::UI::ShowCall call) override;
    void OnWillShow() override;
    void OnWillHide() override;

private:
    /// Its buttons would only open such a popup over another, or this one again.
    static void RestTopBar(bool isResting);
    /// Whether another such popup is up, coming up or waiting in the queue to.
    bool IsAnotherUpOrComing() const;
    void OnLateFrame() override;

    bool isPausing = false;
};

/// One of the views that the player can choose.
struct CameraView {
    static void Describe(engine::Type<CameraView>& type);

    engine::Ref<engine::Toggle> toggle;
    /// Metres beyond the level's own offsets of the camera.
    float back = 0;
    float up = 0;
};

/// Lets the player move the camera nearer or higher, for as long as the application runs.
class CameraWindow final : public PausingWindow {
public:
    static void Describe(engine::Type<CameraWindow>& type);

    /// An index outside the views does nothing.
    void ChangeCameraTo(int index);

private:
    void Initialize() override;

    void ApplyView();

    std::vector<CameraView> views;
};

/// Congratulates the player after the last level. The game's time fades out while it is up.
class PlayAgainWindow final : public Halvenir::UI::FreeWindow {
public:
    static void Describe(engine::Type<PlayAgainWindow>& type);

    void Close() { Hide(); }

private:
    void OnWillShow() override;
    void OnWillHide() override;
};

}  // namespace UI::Windows
