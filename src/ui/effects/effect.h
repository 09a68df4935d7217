#pragma once

#include <string>
#include <typeinfo>

#include "engine/scene/component.h"
#include "ui/effects/effect_data.h"

namespace Halvenir::Effects {

class Effector;

/// Animates an object by running effectors along a timeline: on its own commands, or as a transition of its element.
class Effect : public engine::Component {
public:
    static void Describe(engine::Type<Effect>& type);

    static engine::Ref<Effect> GetEffectWithTag(const engine::Object& object, std::string_view tag);

    engine::Event<> PlayFinished;
    engine::Event<> PlayReverseFinished;

    /// The object that is animated.
    engine::Object& ExecutingSceneObject() const { return targetSceneObject ? *targetSceneObject : Owner(); }
    EffectData& Data() { return container ? container->data : data; }
    const EffectData& Data() const { return container ? container->data : data; }
    float DurationTime() const { return overrideDataTime ? durationTime : Data().durationTime; }
    void SetDurationTime(float seconds) { (overrideDataTime ? durationTime : Data().durationTime) = seconds; }
    float ReverseDurationTime() const;

    bool IsPlaying() const { return routine.IsRunning(); }
    EffectState State() const { return state; }
    /// How far the present run has come, in either direction.
    float Progress() const { return progress; }

    /// Makes the effectors and shows the starting look. It happens by itself when first needed.
    void Initialize();
    /// Shows the timeline at a point from 0 to 1.
    void SetProgress(float t);

    /// The first effector of exactly this class.
    template <class T>
    engine::Ref<T> GetEffector() {
        return dynamic_cast<T*>(FindEffector(typeid(T)));
    }

    // The commands of an independent effect; a transition effect warns and ignores them.
    void Play() { PlayToward(EffectState::Forward); }
    void PlayReverse() { PlayToward(EffectState::Reverse); }
    void Restart();
    void Stop();
    /// Lets the present pass be the last.
    void StopLoop();
    void CancelLoop() { StopLoop(); }
    /// The next play goes on from here.
    void Pause();
    /// These show the start and the end. Neither stops a run.
    void ResetEffect();
    void Skip();

    std::shared_ptr<Internal::EffectDataContainer> container;
    EffectData data;
    ControlMode controlMode = ControlMode::Independent;
    engine::Ref<engine::Object> targetSceneObject;
    float durationTime = 1;
    bool reverseDurationTimeEqual = true;
    float reverseDurationTime = 1;
    bool playAutomatically = false;
    /// Whether the durations here count in place of the data's.
    bool overrideDataTime = true;
    std::string effectTag;

private:
    /// The running state of one step of the timeline.
    struct EffectBehaviour {
        /// Answers whether its own progress has changed.
        bool Resolve(float timelineProgress);

        BehaviourData data;
        float progress = 0;
        int loopCount = 0;
    };

    void OnFirstFrame() override;
    void OnDestroy() override { routine.Stop(); }
    void OnTargetEnabled();
    void OnTargetDisabled();

    bool IsIndependent() const { return controlMode == ControlMode::Independent; }
    bool AcceptsCommand() const;
    void CreateEffectors();
    engine::Component* FindEffector(const std::type_info& effectorType);
    void PlayToward(EffectState direction);
    void StartRun();
    static engine::Routine Run(engine::Ref<Effect> effect);
    void ShowProgress() { SetProgress(state == EffectState::Reverse ? 1 - progress : progress); }
    void FinishRun();
    void EndRun();
    void MoveEffectors(const EffectBehaviour& step);
    void ApplyLoopRule(EffectBehaviour& step);

    std::vector<engine::Ref<Effector>> effectors;
    std::vector<EffectBehaviour> steps;
    engine::RoutineHandle routine;
    EffectState state = EffectState::Idle;
    float progress = 0;
    bool wasPaused = false;
    bool triggerLoop = true;
    bool isInitialized = false;
};

}  // namespace Halvenir::Effects
