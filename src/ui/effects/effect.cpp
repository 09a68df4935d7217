/*
 * Builds effectors from an effect's data and drives them along a timeline of steps. Commands pass
 * through `PlayToward`, which starts a routine that adds each frame's time to `progress` and shows
 * the result through `SetProgress`. There every step works out its own share of the timeline, and
 * at most one of them moves the effectors. A transition effect has no routine here: it refuses the
 * commands and is moved by calls to `SetProgress` from outside. `Initialize` must come before any
 * use of the steps, so the methods that need them call it themselves.
 */
#include "ui/effects/effect.h"

#include "core/core.h"
#include "core/exceptions.h"
#include "core/host/frame_hook_host.h"
#include "core/host/frame_hook_watcher.h"
#include "core/log.h"
#include "ui/effects/effector.h"

namespace Halvenir::Effects {
namespace {

// `Wait` only takes up time and `Loop` only steers the progress, so neither touches an effector.
bool MovesEffectors(const BehaviourData& step) {
    return step.behaviour == BehaviourType::Play || step.behaviour == BehaviourType::PlayReverse;
}

}  // namespace

void Effect::Describe(engine::Type<Effect>& type) {
    type.Field("container", &Effect::container);
    type.Field("data", &Effect::data);
    type.Field("controlMode", &Effect::controlMode);
    type.Field("targetSceneObject", &Effect::targetSceneObject);
    type.Field("durationTime", &Effect::durationTime);
    type.Field("reverseDurationTimeEqual", &Effect::reverseDurationTimeEqual);
    type.Field("reverseDurationTime", &Effect::reverseDurationTime);
    type.Field("playAutomatically", &Effect::playAutomatically);
    type.Field("overrideDataTime", &Effect::overrideDataTime);
    type.Field("effectTag", &Effect::effectTag);
    type.Method("Play", &Effect::Play);
    type.Method("PlayReverse", &Effect::PlayReverse);
    type.Method("Restart", &Effect::Restart);
    type.Method("Stop", &Effect::Stop);
    type.Method("StopLoop", &Effect::StopLoop);
    type.Method("Pause", &Effect::Pause);
    type.Method("ResetEffect", &Effect::ResetEffect);
    type.Method("Skip", &Effect::Skip);
}

// The first match in the order of `GetAll` wins, and null is the answer when none matches.
engine::Ref<Effect> Effect::GetEffectWithTag(const engine::Object& object, std::string_view tag) {
    for (const engine::Ref<Effect>& effect : object.GetAll<Effect>()) {
        if (effect->effectTag == tag) return effect;
    }
    return nullptr;
}

float Effect::ReverseDurationTime() const {
    if (overrideDataTime) return reverseDurationTimeEqual ? durationTime : reverseDurationTime;
    return Data().reverseDurationTimeEqual ? Data().durationTime : Data().reverseDurationTime;
}

void Effect::Initialize() {
    // The flag is set before the work starts, so a repeated call can't add the effectors or steps
    // twice.
    if (std::exchange(isInitialized, true)) return;
    CreateEffectors();
    if (!IsIndependent()) {
        // A transition ignores the steps in its data and gets a single default one, a `Play` from
        // 0 to 1.
        steps.emplace_back();
        return;
    }

    const auto watcher = ExecutingSceneObject().Add<FrameHookWatcher>();
    watcher->Enabled.Add(this, &Effect::OnTargetEnabled);
    watcher->Disabled.Add(this, &Effect::OnTargetDisabled);
    for (const BehaviourData& step : Data().behaviour) steps.push_back({step});
    if (!steps.empty()) MoveEffectors(steps.front());
}

void Effect::CreateEffectors() {
    for (const auto& settings : Data().effectorData) {
        if (!settings || &settings->InstanceType() == &engine::TypeOf<Effector>()) {
            Log::Warning("Can't instantiate effector for data. The effector type is not supported.");
            continue;
        }
        const auto effector = ExecutingSceneObject().Add(settings->InstanceType()).As<Effector>();
        // The clone keeps effects that share a container from sharing effector settings. An
        // effector that turns its data down is not listed, so it is never moved.
        if (effector->AssignData(settings->Clone())) effectors.push_back(effector);
    }
}

engine::Component* Effect::FindEffector(const std::type_info& effectorType) {
    Initialize();
    for (const engine::Ref<Effector>& each : effectors) {
        // `typeid` compares the exact class, so an effector derived from the wanted one is passed
        // over.
        if (Effector* effector = each.Get(); effector && typeid(*effector) == effectorType) return effector;
    }
    return nullptr;
}

void Effect::SetProgress(float t) {
    Initialize();
    bool hasMoved = false;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        // In reverse the last step comes first, since the timeline is then walked from its end.
        EffectBehaviour& step = steps[state == EffectState::Reverse ? steps.size() - 1 - index : index];
        // Every step is resolved, but only the first changed one may move the effectors. With
        // steps over 0 to 0.5 and 0.5 to 1, going from 0.4 to 0.6 shows the first step's end, and
        // the second takes over at the next change.
        if (step.Resolve(engine::Clamp01(t)) && !hasMoved) {
            MoveEffectors(step);
            hasMoved = true;
        }
        if (step.data.behaviour == BehaviourType::Loop && triggerLoop) ApplyLoopRule(step);
    }
}

void Effect::Restart() {
    if (!AcceptsCommand()) return;
    // `Stop` makes the state idle, so the direction has to be read before it. An idle effect
    // restarts forward.
    const EffectState direction = state;
    Stop();
    PlayToward(direction == EffectState::Reverse ? EffectState::Reverse : EffectState::Forward);
}

void Effect::Stop() {
    if (AcceptsCommand()) EndRun();
}

void Effect::StopLoop() {
    if (AcceptsCommand()) triggerLoop = false;
}

void Effect::Pause() {
    if (AcceptsCommand()) routine.Stop();
}

void Effect::ResetEffect() {
    if (!AcceptsCommand()) return;
    Initialize();
    progress = 0;
    for (EffectBehaviour& step : steps) {
        step.Resolve(0);
        for (const engine::Ref<Effector>& effector : effectors) {
            if (effector && MovesEffectors(step.data)) effector->Reset();
        }
        MoveEffectors(step);
    }
}

void Effect::Skip() {
    if (!AcceptsCommand()) return;
    Initialize();
    // A run that is under way sees this at its next frame and finishes there.
    progress = 1;
    for (EffectBehaviour& step : steps) {
        step.Resolve(1);
        // The steps move in order, so the look that stays is the end of the last step that moves
        // effectors.
        MoveEffectors(step);
    }
}

void Effect::OnFirstFrame() {
    Initialize();
    if (playAutomatically && IsIndependent()) Play();
}

void Effect::OnTargetEnabled() {
    if (wasPaused && !IsPlaying()) StartRun();
}

void Effect::OnTargetDisabled() {
    // This must be asked before the routine stops, or enabling the target again would not resume
    // the run. The state and the progress are kept for that.
    if (IsPlaying()) wasPaused = true;
    routine.Stop();
}

bool Effect::AcceptsCommand() const {
    if (!IsIndependent()) {
        Log::Warning("Can't execute Effect command for independent effects, because it's a transition effect instance");
    }
    return IsIndependent();
}

void Effect::PlayToward(EffectState direction) {
    if (!AcceptsCommand()) return;
    Initialize();
    // Progress counts in the direction of play, so a turn mirrors it to keep the look. Forward at
    // 0.3 becomes reverse at 0.7, which shows the timeline at 1 - 0.7 = 0.3.
    if (state != direction) progress = state == EffectState::Idle ? 0 : 1 - progress;
    state = direction;
    triggerLoop = true;
    // A running routine reads the state anew each frame, so it takes up the new direction without
    // a restart.
    if (!IsPlaying()) StartRun();
}

void Effect::StartRun() {
    wasPaused = false;
    // The routine runs on the host, not on this component, which is why disabling the target and
    // destroying the effect both stop it explicitly.
    if (const auto host = Core::FrameHookHost()) routine = host->StartRoutine(Run(this));
}

engine::Routine Effect::Run(engine::Ref<Effect> effect) {
    // Even a run that resumes at its very end waits a frame, so its handlers never run inside a play command.
    if (effect->progress == 0) effect->ShowProgress();
    do {
        const float seconds = effect->Data().ignoreTimeScale ? engine::Time::RealDelta() : engine::Time::Delta();
        const float duration =
            effect->state == EffectState::Reverse ? effect->ReverseDurationTime() : effect->DurationTime();
        if (effect->progress < 1) {
            // With a duration of 2 seconds, a frame of 0.1 adds 0.05. A duration of 0 goes
            // straight to the end and avoids the division.
            effect->progress = duration > 0 ? std::min(effect->progress + seconds / duration, 1.0f) : 1;
            effect->ShowProgress();
        }
        co_await engine::NextFrame();
    } while (effect && effect->progress < 1);
    // The effect may have been destroyed during the wait, so the reference is tested again before
    // use.
    if (effect) effect->FinishRun();
}

void Effect::FinishRun() {
    const bool wasForward = state == EffectState::Forward;
    // This comes before `EndRun` because the order of the steps and the loop rule still depend on
    // the state and the progress.
    SetProgress(wasForward ? 1 : 0);
    EndRun();
    (wasForward ? PlayFinished : PlayReverseFinished).Raise();
}

void Effect::EndRun() {
    routine.Stop();
    progress = 0;
    // Only the numbers go back to 0. The effectors are not moved, so the look stays where the run
    // left it.
    for (EffectBehaviour& step : steps) step.progress = 0;
    state = EffectState::Idle;
    wasPaused = false;
    triggerLoop = true;
}

void Effect::MoveEffectors(const EffectBehaviour& step) {
    if (!MovesEffectors(step.data)) return;
    try {
        // An effector that throws ends this loop, and those after it miss the update.
        for (const engine::Ref<Effector>& effector : effectors) {
            if (effector)
                effector->Process(Data().mainEffectCurve, step.data.behaviour, step.progress, !IsIndependent());
        }
    } catch (const std::exception& error) {
        Exceptions::Throw(std::runtime_error(error.what()));
    }
}

void Effect::ApplyLoopRule(EffectBehaviour& step) {
    // This is the progress of the run, not of the step, so a loop turns back only when the whole
    // timeline is through.
    if (progress < 1) return;
    // With a count of 3, the first two passes end at 1 and 2 and start over. The third reaches 3
    // and leaves the progress at 1, which lets the run finish. A count of 0 starts over until
    // `StopLoop`.
    if (step.data.loopCount > 0 && ++step.loopCount >= step.data.loopCount) {
        // The final update of the run comes by once more, which makes this 0 for the next run.
        step.loopCount = -1;
    } else {
        progress = 0;
    }
}

bool Effect::EffectBehaviour::Resolve(float timelineProgress) {
    // For a step from 0.25 to 0.75, a timeline at 0.5 gives 0.5, and one at 0.9 gives 1.3, which
    // is clamped to 1. Outside its span a step therefore rests at 0 or 1 and reports no further
    // change.
    const float resolved = Math::TransformedLerp(data.lifetimeStart, data.lifetimeEnd, 0, 1, timelineProgress, false);
    return std::exchange(progress, engine::Clamp01(resolved)) != engine::Clamp01(resolved);
}

}  // namespace Halvenir::Effects
