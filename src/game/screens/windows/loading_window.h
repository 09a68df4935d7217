#pragma once

#include <string>

#include "game/flow/boot/screen_hub.h"
#include "ui/windows/window_kinds.h"

namespace engine {
class Text;
}

namespace UI {

/// The layer of the game's windows that lie above all those of the framework.
constexpr int TopRenderLayer = 6;

/// Covers the screen while a level loads, with a picture and running dots, or in plain black.
class LoadingWindow final : public Halvenir::UI::HudWindow, public ICurtain {
public:
    static void Describe(engine::Type<LoadingWindow>& type);

    int RenderLayer() const override { return TopRenderLayer; }
    float LoadingProgress() const override { return loadingProgress; }
    void SetLoadingProgress(float progress) override { loadingProgress = progress; }

    /// Makes the next showing black. It does not show the window.
    void ShowBlackScreen() override { isBlackScreen = true; }
    float ShowTransitionTime() const override { return HudWindow::ShowTransitionTime(); }
    float HideTransitionTime() const override { return HudWindow::HideTransitionTime(); }
    bool IsBlackScreen() const { return isBlackScreen; }
    void SetBlackScreen(bool value) { isBlackScreen = value; }

    engine::Task<> FadeInTask() { return Fade(0, 1); }
    engine::Task<> FadeOutTask() { return Fade(1, 0); }

private:
    void Initialize() override;
    void Deinitialize() override;
    void OnWillShow() override;
    void OnShown() override;
    void OnHidden() override;

    void StopDots();
    void UpdateLoadingProgress();
    engine::Task<> Fade(float alpha, float target);
    void TestIn();
    void TestOut();

    engine::Ref<engine::Text> label;
    std::string loadingIdentifierKey;
    float dotChangeDuration = 0.2f;
    engine::Ref<engine::Object> loadingScreen;
    engine::Ref<engine::Object> blackScreen;
    float fadeDuration = 1;

    std::string localizedLoadingText;
    int dotCount = 0;
    double lastRefreshTime = 0;
    float loadingProgress = 0;
    bool isBlackScreen = false;
};

}  // namespace UI
