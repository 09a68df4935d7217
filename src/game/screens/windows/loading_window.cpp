/*
 * Covers the screen with either the loading picture or plain black, as isBlackScreen says at the
 * moment of showing. The loading text is fetched once in Initialize. OnShown hooks
 * UpdateLoadingProgress to the frame updates, and OnHidden and Deinitialize unhook it. Fade works
 * apart from showing and hiding: it activates the object and drives the alpha itself over several
 * frames.
 */
#include "game/screens/windows/loading_window.h"

#include "core/core.h"
#include "core/host/frame_hook_host.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/text/text.h"
#include "ui/localization/localization.h"

namespace UI {

namespace {

constexpr int MostDots = 3;

}  // namespace

void LoadingWindow::Describe(engine::Type<LoadingWindow>& type) {
    type.Base<HudWindow>();
    type.Field("label", &LoadingWindow::label);
    type.Field("loadingIdentifierKey", &LoadingWindow::loadingIdentifierKey);
    type.Field("dotChangeDuration", &LoadingWindow::dotChangeDuration);
    type.Field("loadingScreen", &LoadingWindow::loadingScreen);
    type.Field("blackScreen", &LoadingWindow::blackScreen);
    type.Field("fadeDuration", &LoadingWindow::fadeDuration);
    type.Method("TestIn", &LoadingWindow::TestIn);
    type.Method("TestOut", &LoadingWindow::TestOut);
}

void LoadingWindow::Initialize() {
    localizedLoadingText = Core::Localization()->GetString(loadingIdentifierKey);
}

void LoadingWindow::Deinitialize() {
    StopDots();
}

void LoadingWindow::OnWillShow() {
    if (blackScreen) blackScreen->SetActive(isBlackScreen);
    if (loadingScreen) loadingScreen->SetActive(!isBlackScreen);
    HudWindow::OnWillShow();
}

void LoadingWindow::OnShown() {
    HudWindow::OnShown();
    // Removing first keeps a repeated showing from registering the update twice.
    StopDots();
    if (label) Core::FrameHookHost()->Update.Add(this, &LoadingWindow::UpdateLoadingProgress);
}

void LoadingWindow::OnHidden() {
    HudWindow::OnHidden();
    StopDots();
    // Black holds for one showing; the next brings the picture back unless black is asked for
    // again.
    isBlackScreen = false;
}

void LoadingWindow::StopDots() {
    if (const auto host = Core::FrameHookHost()) host->Update.Remove(this, &LoadingWindow::UpdateLoadingProgress);
}

void LoadingWindow::UpdateLoadingProgress() {
    // Real time keeps the dots running while game time stands still.
    if (engine::Time::RealNow() - lastRefreshTime < dotChangeDuration - engine::Time::Tolerance) return;
    lastRefreshTime = engine::Time::RealNow();
    // Counts 0, 1, 2, 3 and back to 0, hence the remainder by 4.
    dotCount = (dotCount + 1) % (MostDots + 1);
    label->SetText(localizedLoadingText + ' ' + std::string(dotCount, '.'));
}

engine::Task<> LoadingWindow::Fade(float alpha, float target) {
    Owner().SetActive(true);
    // Every step counts as long as the first frame, or in real time if the game stood still in that.
    const float step = engine::Time::Delta();
    for (float elapsed = 0; elapsed < fadeDuration;) {
        elapsed += step > 0 ? step : engine::Time::RealDelta();
        // Each step starts from the alpha reached so far, so the fade is not linear. From 0 to 1
        // in one second with steps of 0.25 it gives 0.25, 0.625, about 0.91 and 1.
        alpha = engine::Lerp(alpha, target, elapsed / fadeDuration);
        CanvasGroup()->SetAlpha(alpha);
        co_await engine::NextFrame();
    }
}

void LoadingWindow::TestIn() {
    FadeInTask();
}

void LoadingWindow::TestOut() {
    FadeOutTask();
}

}  // namespace UI
