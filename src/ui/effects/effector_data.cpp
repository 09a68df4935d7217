/*
 * Describes the effectors' settings to the reflection system and ties each settings class to the
 * effector class that it configures. Describe lists the fields under their names, and InstanceType
 * gives the effector's type. The opposite link is the effector's DataType, against which
 * AssignData checks the settings it receives. Clone relies on the same reflection data to copy
 * settings through a base pointer.
 */
#include "ui/effects/effector_data.h"

#include "ui/effects/transform_effectors.h"

namespace Halvenir::Effects::Internal {

void EffectorData::Describe(engine::Type<EffectorData>& type) {
    type.Field("overrideAnimationCurve", &EffectorData::overrideAnimationCurve);
    type.Field("animationCurve", &EffectorData::animationCurve);
    type.Field("spanStart", &EffectorData::spanStart);
    type.Field("spanEnd", &EffectorData::spanEnd);
}

// Effector is abstract, so a settings class that is to be used with a concrete effector has to
// override this.
const engine::TypeInfo& EffectorData::InstanceType() const {
    return engine::TypeOf<Effector>();
}

// Goes by the type that reflection reports for this object, not by EffectorData itself, so that
// derived fields are not cut off. An empty instance is created first and then filled from the
// original.
std::shared_ptr<EffectorData> EffectorData::Clone() const {
    const engine::Value original = engine::ValueOf(*this);
    const engine::Boxed copy = original.type->Create();
    original.type->copy(copy.pointer.get(), original.address);
    return copy.As<EffectorData>();
}

void AlphaEffectorData::Describe(engine::Type<AlphaEffectorData>& type) {
    // Names the base class, whose own Describe covers the curve and span fields; they are
    // therefore not repeated here.
    type.Base<EffectorData>();
    type.Field("startAlpha", &AlphaEffectorData::startAlpha);
    type.Field("endAlpha", &AlphaEffectorData::endAlpha);
}

const engine::TypeInfo& AlphaEffectorData::InstanceType() const {
    return engine::TypeOf<AlphaEffector>();
}

void RotateEffectorData::Describe(engine::Type<RotateEffectorData>& type) {
    type.Base<EffectorData>();
    type.Field("startRotation", &RotateEffectorData::startRotation);
    type.Field("targetRotation", &RotateEffectorData::targetRotation);
}

const engine::TypeInfo& RotateEffectorData::InstanceType() const {
    return engine::TypeOf<RotateEffector>();
}

// Both the unified and the custom pair are described, though From() and To() read one pair at a
// time, chosen by useUnifiedScale.
void ScaleEffectorData::Describe(engine::Type<ScaleEffectorData>& type) {
    type.Base<EffectorData>();
    type.Field("useUnifiedScale", &ScaleEffectorData::useUnifiedScale);
    type.Field("useRelativeScale", &ScaleEffectorData::useRelativeScale);
    type.Field("unifiedFrom", &ScaleEffectorData::unifiedFrom);
    type.Field("unifiedTo", &ScaleEffectorData::unifiedTo);
    type.Field("customFrom", &ScaleEffectorData::customFrom);
    type.Field("customTo", &ScaleEffectorData::customTo);
}

const engine::TypeInfo& ScaleEffectorData::InstanceType() const {
    return engine::TypeOf<ScaleEffector>();
}

void ShakeEffectorData::Describe(engine::Type<ShakeEffectorData>& type) {
    type.Base<EffectorData>();
    type.Field("positionAmplitude", &ShakeEffectorData::positionAmplitude);
    type.Field("rotationAmplitude", &ShakeEffectorData::rotationAmplitude);
    // Multiplied by the progress to find the current jolt: with 8 octaves, a new one is due at
    // each 0.125 of the curve's value.
    type.Field("octaveCount", &ShakeEffectorData::octaveCount);
}

const engine::TypeInfo& ShakeEffectorData::InstanceType() const {
    return engine::TypeOf<ShakeEffector>();
}

// Which fields count depends on the others: offset is read when offScreen is false, direction when
// it is true, and customDirectionVector when the direction is Custom as well.
void SlideEffectorData::Describe(engine::Type<SlideEffectorData>& type) {
    type.Base<EffectorData>();
    type.Field("offScreen", &SlideEffectorData::offScreen);
    type.Field("direction", &SlideEffectorData::direction);
    type.Field("customDirectionVector", &SlideEffectorData::customDirectionVector);
    type.Field("offset", &SlideEffectorData::offset);
}

const engine::TypeInfo& SlideEffectorData::InstanceType() const {
    return engine::TypeOf<SlideEffector>();
}

engine::Vec2 SlideEffectorData::ReflectedDirection() const {
    // The entries follow the order of SlideDirection, so a change to one needs the same change to
    // the other. BottomLeft is 5 and picks {-1, -1}.
    static const engine::Vec2 compass[] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    const auto index = static_cast<std::size_t>(direction);
    // Custom is 8, just past the eight entries, and so falls through to the custom vector. That
    // one is normalised in three dimensions before z is dropped: (3, 0, 4) becomes (0.6, 0),
    // shorter than 1.
    return index < std::size(compass) ? compass[index] : engine::Vec2(engine::Normalize(customDirectionVector));
}

void PlaySoundEffectorData::Describe(engine::Type<PlaySoundEffectorData>& type) {
    type.Base<EffectorData>();
    type.Field("soundKey", &PlaySoundEffectorData::soundKey);
}

const engine::TypeInfo& PlaySoundEffectorData::InstanceType() const {
    return engine::TypeOf<PlaySoundEffector>();
}

void PlayParticleEffectorData::Describe(engine::Type<PlayParticleEffectorData>& type) {
    type.Base<EffectorData>();
    // Refers to the object rather than to its particle system; the effector looks the component up
    // whenever it plays or stops.
    type.Field("particleSystemSceneObject", &PlayParticleEffectorData::particleSystemSceneObject);
}

const engine::TypeInfo& PlayParticleEffectorData::InstanceType() const {
    return engine::TypeOf<PlayParticleEffector>();
}

}  // namespace Halvenir::Effects::Internal
