/*
 * Registers the effect system's enums, settings classes, components and effectors with the
 * engine's reflection under fixed names. It is one function that fills a single type module, enums
 * first, then the internal classes, then the public ones. The names are plain strings, separate
 * from the C++ identifiers, so renaming a class does not change its registered name.
 */
#include "ui/effects/types.h"

#include "ui/effects/effect.h"
#include "ui/effects/transform_effectors.h"
#include "ui/effects/transformations_controller.h"

namespace Halvenir::Effects {

void RegisterEffectTypes() {
    using namespace Internal;

    engine::TypeModule types("Core");
    // Names are paired with values one by one, so a new enumerator needs its own entry here to get
    // a name.
    types.AddEnum<BehaviourType>("Halvenir.Effects.BehaviourType", {{"Play", BehaviourType::Play},
                                                                    {"PlayReverse", BehaviourType::PlayReverse},
                                                                    {"Wait", BehaviourType::Wait},
                                                                    {"Loop", BehaviourType::Loop}});
    types.AddEnum<ControlMode>("Halvenir.Effects.ControlMode", {{"Independent", ControlMode::Independent},
                                                                {"Transition", ControlMode::Transition},
                                                                {"TransitionShow", ControlMode::TransitionShow},
                                                                {"TransitionHide", ControlMode::TransitionHide}});
    // The order of these entries carries no meaning, since each names its value. The numeric order
    // of the enum does matter elsewhere: ReflectedDirection uses it as an index.
    types.AddEnum<SlideDirection>("Halvenir.Effects.Internal.SlideDirection",
                                  {{"Top", SlideDirection::Top},
                                   {"TopRight", SlideDirection::TopRight},
                                   {"Right", SlideDirection::Right},
                                   {"BottomRight", SlideDirection::BottomRight},
                                   {"Bottom", SlideDirection::Bottom},
                                   {"BottomLeft", SlideDirection::BottomLeft},
                                   {"Left", SlideDirection::Left},
                                   {"TopLeft", SlideDirection::TopLeft},
                                   {"Custom", SlideDirection::Custom}});

    // The base of the settings classes below, each of which names it in its Describe. A new kind
    // of effector needs two entries: its settings here and the effector itself further down,
    // matched through InstanceType and DataType.
    types.Add<EffectorData>("Halvenir.Effects.Internal.EffectorData");
    types.Add<AlphaEffectorData>("Halvenir.Effects.Internal.AlphaEffectorData");
    types.Add<RotateEffectorData>("Halvenir.Effects.Internal.RotateEffectorData");
    types.Add<ScaleEffectorData>("Halvenir.Effects.Internal.ScaleEffectorData");
    types.Add<ShakeEffectorData>("Halvenir.Effects.Internal.ShakeEffectorData");
    types.Add<SlideEffectorData>("Halvenir.Effects.Internal.SlideEffectorData");
    types.Add<PlaySoundEffectorData>("Halvenir.Effects.Internal.PlaySoundEffectorData");
    types.Add<PlayParticleEffectorData>("Halvenir.Effects.Internal.PlayParticleEffectorData");
    types.Add<EffectDataContainer>("Halvenir.Effects.Internal.EffectDataContainer");
    // A component rather than settings: TransformationsController::Of adds it to an object when a
    // transform effector first contributes.
    types.Add<TransformationsController>("Halvenir.Effects.Internal.TransformationsController");

    types.Add<BehaviourData>("Halvenir.Effects.BehaviourData");
    types.Add<EffectData>("Halvenir.Effects.EffectData");
    types.Add<Effect>("Halvenir.Effects.Effect");
    // From here on come the concrete effectors. Their abstract bases, such as TransformEffector
    // and TriggerEffector, can't be instantiated and have no entry in this list.
    types.Add<AlphaEffector>("Halvenir.Effects.AlphaEffector");
    types.Add<RotateEffector>("Halvenir.Effects.RotateEffector");
    types.Add<ScaleEffector>("Halvenir.Effects.ScaleEffector");
    types.Add<ShakeEffector>("Halvenir.Effects.ShakeEffector");
    types.Add<SlideEffector>("Halvenir.Effects.SlideEffector");
    types.Add<PlaySoundEffector>("Halvenir.Effects.PlaySoundEffector");
    types.Add<PlayParticleEffector>("Halvenir.Effects.PlayParticleEffector");
}

}  // namespace Halvenir::Effects
