#pragma once

#include <memory>
#include <vector>

#include "engine/animation/curve.h"
#include "engine/content/assets.h"

namespace Halvenir::Effects {

namespace Internal {
struct EffectorData;
enum class EffectState { Idle, Forward, Reverse };
}  // namespace Internal

using Internal::EffectState;

enum class BehaviourType { Play, PlayReverse, Wait, Loop };

/// Whether an effect obeys its own commands, or is moved by its element's show and hide.
enum class ControlMode { Independent, Transition, TransitionShow, TransitionHide };

/// One step of an effect's timeline.
struct BehaviourData {
    static void Describe(engine::Type<BehaviourData>& type);

    BehaviourType behaviour = BehaviourType::Play;
    /// The part of the timeline that it spans, as fractions.
    float lifetimeStart = 0;
    float lifetimeEnd = 1;
    /// The passes of a `Loop` step; 0 is without end.
    int loopCount = 0;
};

/// What an effect changes, and when.
struct EffectData {
    static void Describe(engine::Type<EffectData>& type);

    /// A copy with effector data of its own. The durations are not copied.
    EffectData MemberwiseClone() const;

    engine::Curve mainEffectCurve = engine::CurveOf(engine::Ease::In);
    bool ignoreTimeScale = true;
    float durationTime = 1;
    bool reverseDurationTimeEqual = true;
    float reverseDurationTime = 1;
    std::vector<std::shared_ptr<Internal::EffectorData>> effectorData;
    std::vector<BehaviourData> behaviour;
};

namespace Internal {

/// Lets several effects share one definition.
class EffectDataContainer : public engine::Asset {
public:
    static void Describe(engine::Type<EffectDataContainer>& type);

    EffectData data;
};

}  // namespace Internal

namespace Math {

/// Maps `t` from the base range onto the target range. The result is not clamped.
float TransformedLerp(float baseMin, float baseMax, float targetMin, float targetMax, float t, bool clampInput);

}  // namespace Math

}  // namespace Halvenir::Effects
