#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "ui/effects/effect_data.h"

namespace Halvenir::Effects {

class Effect;

/// Plays the show and hide transitions of a UI element: one progress moves all the transition effects that lie under
/// the element and not under a nested one. Each callback is called at most once.
class EffectGroup {
public:
    using Callback = std::function<void()>;
    /// Says whether an object carries an element, whose effects are then that element's own business.
    using ElementTest = std::function<bool(const engine::Object&)>;

    /// The transitions run as routines of `root`.
    EffectGroup(engine::Ref<engine::Component> root, ElementTest isElement);
    ~EffectGroup() { routine.Stop(); }
    EffectGroup(const EffectGroup&) = delete;
    EffectGroup& operator=(const EffectGroup&) = delete;

    float ShowTransitionTime() const { return showTransitionTime; }
    void SetShowTransitionTime(float seconds) { showTransitionTime = seconds; }
    float HideTransitionTime() const { return hideTransitionTime; }
    void SetHideTransitionTime(float seconds) { hideTransitionTime = seconds; }
    bool IsPlaying() const { return mode != EffectState::Idle; }

    /// A transition the other way is turned around and fails; one the same way goes on, with these callbacks instead.
    void PlayShowTransition(Callback success, Callback fail);
    void PlayHideTransition(Callback success, Callback fail);
    /// Jumps to the end. A running transition the other way is stopped and fails; one the same way succeeds.
    void PlayImmediateShowTransition() { PlayImmediate(EffectState::Forward); }
    void PlayImmediateHideTransition() { PlayImmediate(EffectState::Reverse); }
    /// Ends the transition where it stands, and reports that as its success.
    void StopTransition();
    /// Ends the transition where it stands, and reports its failure.
    void FailTransition();
    /// Ends the transition where it stands, and reports nothing.
    void ResetStatus();

private:
    void Play(EffectState direction, Callback success, Callback fail);
    void PlayImmediate(EffectState direction);
    engine::Routine Run();
    void Aim(EffectState direction);
    void RecacheEffects();
    bool Applies(const Effect& effect) const;
    void Apply();
    void Succeed();

    engine::Ref<engine::Component> root;
    ElementTest isElement;
    std::vector<engine::Ref<Effect>> effects;
    engine::RoutineHandle routine;
    Callback successCallback;
    Callback failCallback;
    EffectState mode = EffectState::Idle;
    float progress = 0;
    float showTransitionTime = 0;
    float hideTransitionTime = 0;
};

}  // namespace Halvenir::Effects
