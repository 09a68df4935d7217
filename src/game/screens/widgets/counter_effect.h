#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"

namespace engine {
class Image;
class SoundInstance;
class Text;
}  // namespace engine

/// A label that counts up to its number, ticking as it goes.
class CounterEffect final : public engine::Component {
public:
    static void Describe(engine::Type<CounterEffect>& type);

    /// On an inactive object the value is dropped.
    void SetValue(float newValue);
    void SetValueInstant(float newValue);
    /// Writes a number between the prefix and the suffix.
    void SetValueLabel(float value);
    void Reset();
    /// Writes the bare target number.
    void Refresh();
    void SkipAnim();
    /// The seconds of the longest count.
    float GetDuration() const { return duration; }
    bool IsAnimFinished() const { return animFinished; }

private:
    void OnDisable() override;
    engine::Routine Count();
    void StopCounting();

    engine::Ref<engine::Text> label;
    /// Swells while it counts. It may be left out.
    engine::Ref<engine::Image> image;
    float duration = 1;
    bool resetOnDisable = false;
    std::string prefix;
    std::string suffix;
    /// Whether a fraction shows with two decimals.
    bool showFloat00 = false;

    float valueDisplayed = 0;
    float valueExpected = 0;
    bool animFinished = false;
    engine::RoutineHandle updateLabelRoutine;
    std::shared_ptr<engine::SoundInstance> soundInstance;
};
