/*
 * Maps the progress of a step to a curve value and turns that value into a fade, a particle burst
 * or a sound. Data has to be assigned first; until then Process returns at once. Process picks the
 * curve and the direction, then hands over to the virtual play methods. The renderer branch looks
 * up its target on first use and keeps the result, while the trigger branch remembers whether it
 * has already fired.
 */
#include "ui/effects/effector.h"

#include "core/core.h"
#include "core/log.h"
#include "core/services/optional_services.h"
#include "engine/render/particle_system.h"

namespace Halvenir::Effects {

bool Effector::AssignData(std::shared_ptr<Internal::EffectorData> data) {
    if (!data) {
        Log::Error("The assigned data is null. Effector can't work properly w/o it. It won't be created.");
        return false;
    }
    // Data() later casts with a plain static_cast, so this check is what makes that cast valid.
    if (!engine::ValueOf(*data).type->IsA(DataType())) {
        Log::ErrorFormat("The assigned data can't be cast to {0}. Assuming defaults.", DataType().ShortName());
        return false;
    }
    // The data is stored before the hook runs, because an override such as RotateEffector's reads
    // Data() at once.
    internalData = std::move(data);
    OnDataAssigned();
    return true;
}

void Effector::Process(const engine::Curve& mainCurve, BehaviourType behaviour, float stepProgress, bool transition) {
    if (!HasData()) return;
    // Stretches the effector's span to 0..1: with a span of 0.25 to 0.75, a step progress of 0.5
    // gives t = 0.5, and 0.625 gives 0.75.
    const float t = Math::TransformedLerp(internalData->spanStart, internalData->spanEnd, 0, 1, stepProgress, true);
    const float value = (internalData->overrideAnimationCurve ? internalData->animationCurve : mainCurve).Evaluate(t);
    // A behaviour other than Play runs reversed, so callers should pass one that is meant to
    // animate.
    if (behaviour == BehaviourType::Play) {
        ProcessPlayForward(value, transition);
    } else {
        ProcessPlayReversed(value, transition);
    }
}

Internal::RenderInfo* RendererEffector::RenderTarget() {
    // The optional tells "not looked up yet" from "looked up, nothing there". A failed search is
    // stored as a null pointer, so the error is logged once rather than on each call.
    if (!renderTarget) {
        renderTarget = Internal::RenderInfo::Find(Owner());
        if (!*renderTarget) Log::Error("Can't find matching renderer in this effect's object!", {.context = &Owner()});
    }
    return renderTarget->get();
}

void AlphaEffector::ProcessPlayForward(float t, bool) {
    if (auto* target = RenderTarget()) target->SetAlpha(engine::Lerp(Data().startAlpha, Data().endAlpha, t));
}

void TriggerEffector::Reset() {
    Stop();
    // Without this, a curve that is above zero at the start of the next run would not fire again.
    hasPlayed = false;
}

void TriggerEffector::ProcessPlayForward(float t, bool) {
    // Stores the new state and compares it with the old one. The values 0, 0.2, 0.6, 0, 0.1 fire
    // at 0.2 and at 0.1. Reversed runs pass t on unchanged, so they fire by the same rule.
    const bool hadPlayed = std::exchange(hasPlayed, t > 0);
    if (hasPlayed && !hadPlayed) Play();
}

void PlayParticleEffector::Play() {
    const engine::Ref<engine::Object> object = Data().particleSystemSceneObject;
    if (!object) return Log::Error("Particle system object is null");
    const auto particles = object->Get<engine::ParticleSystem>();
    if (!particles) return Log::Error("Particle system not found in object");
    particles->Play();
}

void PlayParticleEffector::Stop() {
    const engine::Ref<engine::Object> object = Data().particleSystemSceneObject;
    // A missing object or particle system is passed over silently here, since Reset stops the
    // effector whether or not it has played.
    if (const auto particles = object ? object->Get<engine::ParticleSystem>() : nullptr) {
        particles->Stop();
        particles->Clear();
    }
}

void PlaySoundEffector::Play() {
    if (Data().soundKey.empty()) return Log::Error("Audio key is not filled");
    // Keeps the source so that Stop can end this very sound. Without an audio service the member
    // stays as it was.
    if (const auto audio = Core::Audio()) source = audio->Play(Data().soundKey);
}

void PlaySoundEffector::Stop() {
    if (source && source->IsPlaying()) source->Stop();
    source = nullptr;
}

}  // namespace Halvenir::Effects
