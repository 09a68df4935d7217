/*
 * Drives a label that counts to a value or jumps to it. SetValue runs Count, which feeds CountUp's
 * numbers to the label, while the other entry points stop that routine first so that it cannot
 * overwrite what they show.
 */
#include "game/screens/widgets/counter_effect.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "game/flow/audio/sound_bank_so.h"
#include "game/flow/boot/game_manager.h"
#include "game/screens/widgets/count_up.h"

void CounterEffect::Describe(engine::Type<CounterEffect>& type) {
    type.Field("label", &CounterEffect::label);
    type.Field("image", &CounterEffect::image);
    type.Field("duration", &CounterEffect::duration);
    type.Field("resetOnDisable", &CounterEffect::resetOnDisable);
    type.Field("prefix", &CounterEffect::prefix);
    type.Field("suffix", &CounterEffect::suffix);
    type.Field("showFloat00", &CounterEffect::showFloat00);
}

void CounterEffect::SetValue(float newValue) {
    animFinished = false;
    // An inactive counter ignores the new value and keeps the old target.
    if (!Owner().IsActiveInHierarchy()) return;
    updateLabelRoutine.Stop();
    valueExpected = newValue;
    // Count starts from valueDisplayed, so a count that is interrupted goes on from the number it
    // had reached.
    updateLabelRoutine = Start(Count());
}

void CounterEffect::SetValueInstant(float newValue) {
    StopCounting();
    valueExpected = newValue;
    SetValueLabel(newValue);
}

void CounterEffect::SetValueLabel(float value) {
    // With showFloat00, 2.5 shows as 2.50 but 3 as plain 3.
    if (showFloat00 && value != std::trunc(value)) {
        label->SetText(fmt::format("{}{:.2f}{}", prefix, value, suffix));
    } else {
        label->SetText(fmt::format("{}{}{}", prefix, std::llround(value), suffix));
    }
}

void CounterEffect::Reset() {
    StopCounting();
    valueDisplayed = valueExpected = 0;
    Refresh();
}

void CounterEffect::Refresh() {
    if (label) label->SetText(fmt::to_string(std::llround(valueExpected)));
}

void CounterEffect::SkipAnim() {
    StopCounting();
    animFinished = true;
    valueDisplayed = valueExpected;
    Refresh();
}

void CounterEffect::OnDisable() {
    if (!resetOnDisable) return;
    Reset();
    animFinished = true;
}

engine::Routine CounterEffect::Count() {
    // Taken on the first count and kept for later ones. A count to 0 makes no sound.
    if (!soundInstance && GameManager::Instance) {
        soundInstance = engine::Sounds::TakeInstance(GameManager::Instance->SoundBank()->CounterSound());
    }
    if (soundInstance && valueExpected != 0) soundInstance->Play();

    const CountUp count{valueDisplayed, valueExpected, duration, image};
    const std::function<void(double)> show = [this](double value) {
        // Cut off, not rounded, so the label does not run ahead: 9.7 still shows 9.
        valueDisplayed = static_cast<float>(showFloat00 ? value : std::trunc(value));
        SetValueLabel(valueDisplayed);
    };
    co_await count.Run(show);
    // CountUp leaves out the final number, so it is written here.
    valueDisplayed = valueExpected;
    SetValueLabel(valueExpected);
    animFinished = true;
}

void CounterEffect::StopCounting() {
    updateLabelRoutine.Stop();
    // A count stopped midway does not reach its own reset of the scale and would leave the image
    // swollen.
    if (image) image->Owner().SetLocalScale(engine::Vec3(1));
}
