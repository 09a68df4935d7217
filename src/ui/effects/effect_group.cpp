/*
 * Moves the transition effects of one element together by a single progress. `Play` aims at a
 * direction, stores the callbacks and runs a routine on `root`, whose frames pass the progress to
 * the effects through `Apply`. Every end goes through `ResetStatus`, and a callback is called only
 * after it, so it finds the group idle and may start the next transition.
 */
#include "ui/effects/effect_group.h"

#include "core/log.h"
#include "ui/effects/effect.h"

namespace Halvenir::Effects {
namespace {

/// A stall moves a transition by no more than this, so that it is not missed.
constexpr float LongestFrame = 0.1f;

void WarnOfLostRoot() {
    Log::Warning(
        "The target FrameHook of Effect group is null, which means it has been destroyed outside normal Effect "
        "lifetime. Make sure this is intended.");
}

bool HasNestedElement(const engine::Object& object, const EffectGroup::ElementTest& isElement) {
    // An inactive child is passed over with all that lies below it, so elements in there don't
    // count.
    return std::ranges::any_of(object.ChildList(), [&](const auto& child) {
        return child->IsActive() && (isElement(*child) || HasNestedElement(*child, isElement));
    });
}

void CollectUnobscured(const engine::Object& object, const EffectGroup::ElementTest& isElement,
                       engine::Inactive inactive, std::vector<engine::Ref<Effect>>& found) {
    // The object that the search starts from is not tested, so the element's own effects are found
    // although it is an element itself.
    for (const engine::Ref<Effect>& effect : object.GetAll<Effect>()) found.push_back(effect);
    for (const auto& child : object.ChildList()) {
        if (isElement(*child) || (!child->IsActive() && inactive == engine::Inactive::Skip)) continue;
        CollectUnobscured(*child, isElement, inactive, found);
    }
}

}  // namespace

EffectGroup::EffectGroup(engine::Ref<engine::Component> root, ElementTest isElement)
    : root(root), isElement(std::move(isElement)) {}

void EffectGroup::PlayShowTransition(Callback success, Callback fail) {
    Play(EffectState::Forward, std::move(success), std::move(fail));
}

void EffectGroup::PlayHideTransition(Callback success, Callback fail) {
    Play(EffectState::Reverse, std::move(success), std::move(fail));
}

void EffectGroup::StopTransition() {
    if (!root) WarnOfLostRoot();
    // A lost root brings only a warning; the success is still reported.
    Succeed();
}

void EffectGroup::FailTransition() {
    // The callback is taken out first because the reset clears both.
    const Callback fail = std::move(failCallback);
    ResetStatus();
    if (fail) fail();
}

void EffectGroup::ResetStatus() {
    routine.Stop();
    successCallback = failCallback = nullptr;
    mode = EffectState::Idle;
}

void EffectGroup::Play(EffectState direction, Callback success, Callback fail) {
    // The old callbacks must still be in place here, as a turn reports their failure. If the new
    // ones were stored first, they would fail instead. In the same direction the old ones are
    // replaced without a call.
    Aim(direction);
    successCallback = std::move(success);
    failCallback = std::move(fail);
    if (!root) {
        WarnOfLostRoot();
        return FailTransition();
    }
    // Below an inactive parent no routine can run, and nobody would see it.
    if (!root->Owner().IsActiveInHierarchy()) return PlayImmediate(direction);
    // A turn has stopped the routine, so a new one starts from the mirrored progress. In the same
    // direction the running one goes on.
    if (!routine.IsRunning()) routine = root->Start(Run());
}

void EffectGroup::PlayImmediate(EffectState direction) {
    Aim(direction);
    progress = 1;
    Apply();
    Succeed();
}

void EffectGroup::Aim(EffectState direction) {
    if (mode != direction) {
        // This is worked out before the failure, which makes the mode idle. A show at 0.3 becomes
        // a hide at 0.7, and 1 - 0.7 shows the same 0.3.
        const float turnedProgress = mode == EffectState::Idle ? 0 : 1 - progress;
        FailTransition();
        progress = turnedProgress;
        mode = direction;
    }
    RecacheEffects();
    for (const engine::Ref<Effect>& effect : effects) {
        // Effects meant for the other direction alone are held at their shown end, so what an
        // earlier hide left behind can't keep the element hidden during a show.
        if (effect && !Applies(*effect)) effect->SetProgress(1);
    }
}

engine::Routine EffectGroup::Run() {
    do {
        const float duration = mode == EffectState::Reverse ? hideTransitionTime : showTransitionTime;
        const float seconds = std::min(engine::Time::RealDelta(), LongestFrame);
        // With a time of 0.4 seconds, a stall of 0.5 counts as 0.1 and adds 0.25. A time of 0
        // reaches the end in the first pass, and success follows a frame later.
        progress = duration > 0 ? std::min(progress + seconds / duration, 1.0f) : 1;
        Apply();
        co_await engine::NextFrame();
    } while (progress < 1);
    Succeed();
}

void EffectGroup::RecacheEffects() {
    if (!root) return;
    const engine::Object& object = root->Owner();
    // Only an element with nested elements looks into its inactive children.
    const auto inactive = HasNestedElement(object, isElement) ? engine::Inactive::Include : engine::Inactive::Skip;
    std::vector<engine::Ref<Effect>> found;
    CollectUnobscured(object, isElement, inactive, found);
    for (const engine::Ref<Effect>& effect : found) {
        if (std::ranges::count(effects, effect) > 0) break;
        if (effect->controlMode == ControlMode::Independent) continue;
        effects.push_back(effect);
        effect->Initialize();
    }
}

bool EffectGroup::Applies(const Effect& effect) const {
    // Any mode but `Forward` counts as a hide here, so the mode must be set before this is asked.
    const ControlMode oneWay = mode == EffectState::Forward ? ControlMode::TransitionShow : ControlMode::TransitionHide;
    return effect.controlMode == ControlMode::Transition || effect.controlMode == oneWay;
}

void EffectGroup::Apply() {
    for (const engine::Ref<Effect>& effect : effects) {
        // A hide plays the same timeline backwards: a quarter of the way through, it shows 0.75.
        // Destroyed effects stay in the list as null and are skipped.
        if (effect && Applies(*effect)) effect->SetProgress(mode == EffectState::Forward ? progress : 1 - progress);
    }
}

void EffectGroup::Succeed() {
    const Callback success = std::move(successCallback);
    ResetStatus();
    if (success) success();
}

}  // namespace Halvenir::Effects
