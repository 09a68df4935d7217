#pragma once

#include <string>

#include "engine/animation/curve.h"
#include "engine/math/vector.h"
#include "engine/reflection/type.h"

namespace engine {
class Object;
}

namespace Halvenir::Effects::Internal {

/// The settings of one effector. Each kind of effector has its own class of them.
struct EffectorData {
    static void Describe(engine::Type<EffectorData>& type);

    virtual ~EffectorData() = default;
    /// The class of effector that these settings are for.
    virtual const engine::TypeInfo& InstanceType() const;
    std::shared_ptr<EffectorData> Clone() const;

    /// Whether `animationCurve` counts in place of the effect's main curve.
    bool overrideAnimationCurve = false;
    engine::Curve animationCurve = engine::CurveOf(engine::Ease::InOut);
    /// The part of a step over which the effector runs, as fractions.
    float spanStart = 0;
    float spanEnd = 1;
};

struct AlphaEffectorData : EffectorData {
    static void Describe(engine::Type<AlphaEffectorData>& type);
    const engine::TypeInfo& InstanceType() const override;

    float startAlpha = 0;
    float endAlpha = 1;
};

struct RotateEffectorData : EffectorData {
    static void Describe(engine::Type<RotateEffectorData>& type);
    const engine::TypeInfo& InstanceType() const override;

    /// Both in degrees about each axis.
    engine::Vec3 startRotation;
    engine::Vec3 targetRotation;
};

struct ScaleEffectorData : EffectorData {
    static void Describe(engine::Type<ScaleEffectorData>& type);
    const engine::TypeInfo& InstanceType() const override;

    engine::Vec3 From() const { return useUnifiedScale ? engine::Vec3(unifiedFrom) : customFrom; }
    engine::Vec3 To() const { return useUnifiedScale ? engine::Vec3(unifiedTo) : customTo; }

    bool useUnifiedScale = true;
    /// Whether it multiplies the object's scale, rather than replacing it.
    bool useRelativeScale = false;
    float unifiedFrom = 0;
    float unifiedTo = 1;
    engine::Vec3 customFrom{0};
    engine::Vec3 customTo{1};
};

struct ShakeEffectorData : EffectorData {
    static void Describe(engine::Type<ShakeEffectorData>& type);
    const engine::TypeInfo& InstanceType() const override;

    engine::Vec3 positionAmplitude;
    /// In degrees.
    engine::Vec3 rotationAmplitude;
    /// The number of jolts in a run.
    int octaveCount = 8;
};

enum class SlideDirection { Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, TopLeft, Custom };

struct SlideEffectorData : EffectorData {
    static void Describe(engine::Type<SlideEffectorData>& type);
    const engine::TypeInfo& InstanceType() const override;

    /// The direction as a vector. The diagonals are not normalised.
    engine::Vec2 ReflectedDirection() const;

    /// Whether it slides from beyond the canvas's edge in `direction`, rather than by `offset`.
    bool offScreen = false;
    SlideDirection direction = SlideDirection::Top;
    engine::Vec3 customDirectionVector;
    engine::Vec3 offset;
};

struct PlaySoundEffectorData : EffectorData {
    static void Describe(engine::Type<PlaySoundEffectorData>& type);
    const engine::TypeInfo& InstanceType() const override;

    std::string soundKey;
};

struct PlayParticleEffectorData : EffectorData {
    static void Describe(engine::Type<PlayParticleEffectorData>& type);
    const engine::TypeInfo& InstanceType() const override;

    engine::Ref<engine::Object> particleSystemSceneObject;
};

}  // namespace Halvenir::Effects::Internal
