#pragma once

#include <optional>

#include "engine/async/task.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

/// Fades a cover over the screen and away again: a canvas group, or else a background with its label.
class Fader final : public engine::Component {
public:
    static void Describe(engine::Type<Fader>& type);

    /// True when a cover starts to show, false when it has gone.
    engine::Event<bool> VisibilityChanged;

    /// Holds until the next fade-out ends.
    void SetTempFadeDuration(float duration);
    void SetBlackScreen();
    void SetBasicScreen();

    void FadeIn();
    void FadeInBlack();
    /// Goes at the pace of the last fade-in, and deactivates the object at its end.
    void FadeOut();
    engine::Task<> FadeInTask();
    engine::Task<> FadeOutTask();
    /// These two fade only the background, for a game second each way with one between.
    void FadeInAndOut();
    void FadeOutAndIn();

    /// Which fade ended last.
    bool IsFadeIn() const { return isFadeIn; }
    bool IsFadeOut() const { return isFadeOut; }

private:
    void BeginFade();
    engine::Routine Cover();
    engine::Routine Uncover();
    engine::Routine Fade(float from, float to);
    engine::Routine FadeBackgroundAndBack(float from, float to);
    engine::Routine FadeBackground(float from, float to);
    void Apply(float alpha);

    /// May be left out.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float fadeDuration = 1;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Text> backgroundLabel;
    engine::Color color;
    engine::Color colorText;
    engine::Ref<engine::Object> basicScreen;
    engine::Ref<engine::Object> blackScreen;

    /// The frame time when the fade began. Every step counts as this long, so a stall does not skip the fade.
    float lastDeltaTime = 0;
    std::optional<float> tempFadeDuration;
    bool isFadeIn = false;
    bool isFadeOut = false;
};
