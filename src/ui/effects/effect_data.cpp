#include "ui/effects/effect_data.h"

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
}

EffectData EffectData::MemberwiseClone() const {
    EffectData copy;
    copy.mainEffectCurve = mainEffectCurve;
    copy.ignoreTimeScale = ignoreTimeScale;
    copy.behaviour = behaviour;
    for (const auto& each : effectorData) copy.effectorData.push_back(each ? each->Clone() : nullptr);
    return copy;
}

void Internal::EffectDataContainer::Describe(engine::Type<EffectDataContainer>& type) {
    type.Field("data", &EffectDataContainer::data);
}

float Math::TransformedLerp(float baseMin, float baseMax, float targetMin, float targetMax, float t, bool clampInput) {
    constexpr float SmallestSpan = 0.001f;
    if (baseMax == baseMin) baseMax += SmallestSpan;
    if (clampInput) t = engine::Clamp(t, baseMin, baseMax);
    return targetMin + (targetMax - targetMin) * (t - baseMin) / (baseMax - baseMin);
}

}  // namespace Halvenir::Effects
