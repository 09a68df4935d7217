/*
 * Covers the screen and uncovers it by stepping an alpha once a frame. FadeIn and FadeOut, with
 * their task forms, run Cover and Uncover, which share Fade and Apply and record which of them
 * ended last. FadeInAndOut and FadeOutAndIn take a separate path that changes only the
 * background's color and ignores the fade durations.
 */
#include "game/screens/widgets/fader.h"

#include "engine/async/waits.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/math/scalar.h"

using engine::Time;

void Fader::Describe(engine::Type<Fader>& type) {
    type.Field("canvasGroup", &Fader::canvasGroup);
    type.Field("fadeDuration", &Fader::fadeDuration);
    type.Field("background", &Fader::background);
    type.Field("backgroundLabel", &Fader::backgroundLabel);
    type.Field("color", &Fader::color);
    type.Field("colorText", &Fader::colorText);
    type.Field("basicScreen", &Fader::basicScreen);
    type.Field("blackScreen", &Fader::blackScreen);
    type.Method("FadeIn", &Fader::FadeIn);
    type.Method("FadeInBlack", &Fader::FadeInBlack);
    type.Method("FadeOut", &Fader::FadeOut);
    type.Method("FadeInAndOut", &Fader::FadeInAndOut);
    type.Method("FadeOutAndIn", &Fader::FadeOutAndIn);
}

void Fader::SetTempFadeDuration(float duration) {
    tempFadeDuration = duration;
}

void Fader::SetBlackScreen() {
    basicScreen->SetActive(false);
    blackScreen->SetActive(true);
}

// Also drops the temporary duration, so SetTempFadeDuration has to come after this call to have an
// effect.
void Fader::SetBasicScreen() {
    tempFadeDuration.reset();
    basicScreen->SetActive(true);
    blackScreen->SetActive(false);
}

void Fader::FadeIn() {
    BeginFade();
    Start(Cover());
}

void Fader::FadeInBlack() {
    SetBlackScreen();
    FadeIn();
}

void Fader::FadeOut() {
    Start(Uncover());
}

engine::Task<> Fader::FadeInTask() {
    BeginFade();
    co_await Cover();
}

engine::Task<> Fader::FadeOutTask() {
    BeginFade();
    co_await Uncover();
}

void Fader::FadeInAndOut() {
    Start(FadeBackgroundAndBack(0, 1));
}

void Fader::FadeOutAndIn() {
    Start(FadeBackgroundAndBack(1, 0));
}

// The frame time is taken once here, and Fade uses it as the length of each step.
void Fader::BeginFade() {
    Owner().SetActive(true);
    lastDeltaTime = Time::Delta();
}

engine::Routine Fader::Cover() {
    VisibilityChanged.Raise(true);
    co_await Fade(0, 1);
    isFadeIn = true;
    isFadeOut = false;
}

engine::Routine Fader::Uncover() {
    co_await Fade(1, 0);
    isFadeIn = false;
    isFadeOut = true;
    Owner().SetActive(false);
    // Comes after the fade, since it clears the temporary duration that Fade reads at its start
    // and swaps the screens, which would show during the fade.
    SetBasicScreen();
    VisibilityChanged.Raise(false);
}

engine::Routine Fader::Fade(float from, float to) {
    const float duration = tempFadeDuration.value_or(fadeDuration);
    float alpha = from;
    for (float elapsed = 0; elapsed < duration;) {
        // A fade that began while the game was stopped goes by real time.
        elapsed += lastDeltaTime > 0 ? lastDeltaTime : Time::RealDelta();
        // Each step starts from the alpha reached so far, so the fade runs ahead of a straight
        // line: from 0 to 1 in four quarter steps it gives 0.25, 0.625, about 0.91 and 1.
        alpha = engine::Lerp(alpha, to, elapsed / duration);
        Apply(alpha);
        co_await engine::NextFrame();
    }
    // Lands exactly on the target, and is all that happens when the duration is zero.
    Apply(to);
}

engine::Routine Fader::FadeBackgroundAndBack(float from, float to) {
    VisibilityChanged.Raise(true);
    co_await FadeBackground(from, to);
    co_await engine::Seconds(1);
    co_await FadeBackground(to, from);
    // Starting from 1, the background ends opaque again, so the cover has not gone and nothing is
    // raised.
    if (from == 0) VisibilityChanged.Raise(false);
}

engine::Routine Fader::FadeBackground(float from, float to) {
    for (float elapsed = 0; elapsed <= 1; elapsed += Time::Delta()) {
        color.a = engine::Lerp(from, to, elapsed);
        background->SetColor(color);
        co_await engine::NextFrame();
    }
}

void Fader::Apply(float alpha) {
    if (canvasGroup) {
        canvasGroup->SetAlpha(alpha);
        return;
    }
    color.a = colorText.a = alpha;
    background->SetColor(color);
    backgroundLabel->SetColor(colorText);
}
