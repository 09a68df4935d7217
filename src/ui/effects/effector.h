#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "ui/effects/effect_data.h"
#include "ui/effects/effector_data.h"
#include "ui/effects/render_info.h"

namespace Halvenir::Audio {
class ICoreAudioSource;
}

namespace Halvenir::Effects {

/// Turns the progress of an effect's step into one change of its object. The effect adds it and drives it.
class Effector : public engine::Component {
public:
    /// Logs and fails when the data is missing or is meant for another class. Without data an effector does nothing.
    bool AssignData(std::shared_ptr<Internal::EffectorData> data);
    bool HasData() const { return internalData != nullptr; }

    void Process(const engine::Curve& mainCurve, BehaviourType behaviour, float stepProgress, bool transition);
    /// Goes back to the look and the state of before a run.
    virtual void Reset() = 0;

protected:
    virtual const engine::TypeInfo& DataType() const = 0;
    virtual void OnDataAssigned() {}
    virtual void ProcessPlayForward(float t, bool transition) = 0;
    virtual void ProcessPlayReversed(float t, bool transition) { ProcessPlayForward(1 - t, transition); }

    std::shared_ptr<Internal::EffectorData> internalData;
};

/// Gives an effector its data under that data's own class.
template <class TypedData, class Base>
class WithData : public Base {
public:
    TypedData& Data() const { return static_cast<TypedData&>(*this->internalData); }

private:
    const engine::TypeInfo& DataType() const final { return engine::TypeOf<TypedData>(); }
};

/// The base of effectors that change how their object is drawn.
class RendererEffector : public Effector {
protected:
    /// Null, with one error, when the object shows nothing.
    Internal::RenderInfo* RenderTarget();

private:
    std::optional<std::unique_ptr<Internal::RenderInfo>> renderTarget;
};

/// Fades its object.
class AlphaEffector final : public WithData<Internal::AlphaEffectorData, RendererEffector> {
public:
    void Reset() override { ProcessPlayForward(0, false); }

private:
    void ProcessPlayForward(float t, bool transition) override;
};

/// The base of effectors that set something off once, each time their curve leaves zero.
class TriggerEffector : public Effector {
public:
    void Reset() final;

protected:
    virtual void Play() = 0;
    virtual void Stop() = 0;

private:
    void ProcessPlayForward(float t, bool transition) final;
    void ProcessPlayReversed(float t, bool transition) final { ProcessPlayForward(t, transition); }

    bool hasPlayed = false;
};

/// Starts a particle system.
class PlayParticleEffector final : public WithData<Internal::PlayParticleEffectorData, TriggerEffector> {
private:
    void Play() override;
    void Stop() override;
};

/// Plays a sound through the audio service, if there is one.
class PlaySoundEffector final : public WithData<Internal::PlaySoundEffectorData, TriggerEffector> {
private:
    void Play() override;
    void Stop() override;

    std::shared_ptr<Audio::ICoreAudioSource> source;
};

}  // namespace Halvenir::Effects
