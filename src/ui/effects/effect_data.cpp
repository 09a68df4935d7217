/*
 * Describes the definition of an effect to the engine, checks its main curve when content is read,
 * and copies definitions. It also holds the range mapping with which an effect's steps turn the
 * timeline into their own progress.
 */
#include "ui/effects/effect_data.h"

#include <cmath>

#include <fmt/core.h>

#include "engine/content/content_node.h"
#include "ui/effects/effector_data.h"

namespace Halvenir::Effects {

void BehaviourData::Describe(engine::Type<BehaviourData>& type) {
    type.Field("behaviour", &BehaviourData::behaviour);
    type.Field("lifetimeStart", &BehaviourData::lifetimeStart);
    type.Field("lifetimeEnd", &BehaviourData::lifetimeEnd);
    type.Field("loopCount", &BehaviourData::loopCount);
}

void EffectData::Describe(engine::Type<EffectData>& type) {
    type.Field("mainEffectCurve", &EffectData::mainEffectCurve);
    type.Field("ignoreTimeScale", &EffectData::ignoreTimeScale);
    type.Field("durationTime", &EffectData::durationTime);
    type.Field("reverseDurationTimeEqual", &EffectData::reverseDurationTimeEqual);
    type.Field("reverseDurationTime", &EffectData::reverseDurationTime);
    type.Field("effectorData", &EffectData::effectorData);
    type.Field("behaviour", &EffectData::behaviour);
    // An effect shows its end where the curve is at 1, and its start where it is at 0: a curve that misses either
    // leaves a window faded out, or never faded in, for good.
    type.ReadsContentWith([](EffectData& data, const engine::ContentNode& node) {
        // The fields are read first, since the check looks at the curve that results, be it
        // written or the default.
        node.ReadFields(engine::ValueOf(data));
        constexpr float Tolerance = 0.001f;
        const engine::Curve& curve = data.mainEffectCurve;
        // Only the two ends are checked, so a curve may overshoot in between. An end at 0.9995
        // passes and one at 0.99 fails.
        if (std::abs(curve.Evaluate(0)) <= Tolerance && std::abs(curve.Evaluate(1) - 1) <= Tolerance) return;
        // The failure is reported at the curve if the content has one, else at the whole node.
        const engine::ContentNode* written = node.IsRecord() ? node.Find("mainEffectCurve") : nullptr;
        (written ? *written : node)
            .Fail(fmt::format("\"mainEffectCurve\" must go from 0 at 0 to 1 at 1, not from {} to {}", curve.Evaluate(0),
                              curve.Evaluate(1)));
    });
}

EffectData EffectData::MemberwiseClone() const {
    EffectData copy;
    copy.mainEffectCurve = mainEffectCurve;
    copy.ignoreTimeScale = ignoreTimeScale;
    copy.behaviour = behaviour;
    // Null entries stay null, so the copy keeps the same number and order of effectors.
    for (const auto& each : effectorData) copy.effectorData.push_back(each ? each->Clone() : nullptr);
    return copy;
}

void Internal::EffectDataContainer::Describe(engine::Type<EffectDataContainer>& type) {
    type.Field("data", &EffectDataContainer::data);
}

float Math::TransformedLerp(float baseMin, float baseMax, float targetMin, float targetMax, float t, bool clampInput) {
    constexpr float SmallestSpan = 0.001f;
    // An empty range would divide by zero, so it is widened first. For 0.5 to 0.5 mapped onto 0 to
    // 1, an input of 0.5 gives 0, 0.501 gives about 1, and 0.6 gives about 100 unless the input is
    // clamped.
    if (baseMax == baseMin) baseMax += SmallestSpan;
    if (clampInput) t = engine::Clamp(t, baseMin, baseMax);
    return targetMin + (targetMax - targetMin) * (t - baseMin) / (baseMax - baseMin);
}

}  // namespace Halvenir::Effects
