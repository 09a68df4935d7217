#pragma once

#include "engine/scene/component.h"

namespace engine {
class ParticleSystem;
class PostProcessVolume;
class Renderer;
}  // namespace engine

/// Sends a pooled effect back to its pool after a delay, or when its particles have ended.
class AutoReturnToPool : public engine::Component {
public:
    static void Describe(engine::Type<AutoReturnToPool>& type);

    void ReturnToPool();

private:
    void OnEnable() override;
    void OnFrame() override;
    engine::Routine ReturnLater();

    bool returnDelay = false;
    float returnDelayValue = 1;
    engine::Ref<engine::ParticleSystem> particle;
};

/// Keeps its object active only at high quality.
class ChangeQualityListener : public engine::Component {
public:
    void OnChangeQuality(int qualityLvl);

private:
    void OnCreate() override;
};

/// Applies the stored quality to the engine and to a volume whenever it is enabled.
class ChangeQualityStandalone : public engine::Component {
public:
    static void Describe(engine::Type<ChangeQualityStandalone>& type);

private:
    void OnEnable() override;

    engine::Ref<engine::PostProcessVolume> volume;
};

/// Hides a mesh, by default its own object's, and leaves the object active.
class DisableMesh : public engine::Component {
public:
    static void Describe(engine::Type<DisableMesh>& type);

private:
    void OnCreate() override;

    engine::Ref<engine::Renderer> mesh;
};

/// Removes its object at the start of the level if the red blocks are switched off.
class DisableRedBlock : public engine::Component {
private:
    void OnFirstFrame() override;
    void OnLevelStart();
};

/// Methods for the events of animations.
class EventsFromAnim : public engine::Component {
public:
    static void Describe(engine::Type<EventsFromAnim>& type);

    void A_DisableThisObject() { Owner().SetActive(false); }
    void B_EnableThisObject() { Owner().SetActive(true); }
    void PlayRecordUISound();
};
