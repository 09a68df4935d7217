/*
 * Takes an element from a request to show or hide, through its transition, to the finished state.
 * A public call becomes a shared argument object that either waits in the command queue or is
 * invoked at once, then executes, plays its effects and ends in success or failure. The member
 * `running` names the call that currently owns the transition, and later steps compare themselves
 * with it, because hooks and callbacks may start another call in between. An element has to be
 * registered and initialized before it accepts calls.
 */
#include "ui/windows/ui_element.h"

#include <algorithm>

#include "core/log.h"
#include "engine/content/content_node.h"
#include "engine/runtime/application.h"
#include "engine/runtime/log.h"
#include "ui/effects/effect_group.h"
#include "ui/windows/hierarchy.h"

namespace Halvenir::UI {

using namespace Internal;

namespace {

// A floor for both times: a configured 0 still gives 0.05 seconds, while 0.25 stays as it is.
constexpr float ShortestTransition = 0.05f;
constexpr double LongestTransition = 10;

enum class Transition { Play, Skip };

// Skipping the transition also skips the queue, so such a call never waits behind other commands.
template <class Args>
std::shared_ptr<Args> NewCall(Transition transition, Callback success, Callback fail) {
    auto call = std::make_shared<Args>();
    call->skipTransition = call->skipQueue = transition == Transition::Skip;
    call->AddCallbacks(std::move(success), std::move(fail));
    return call;
}

// The argument's class is the only mark of its direction; anything that is not a show counts as a
// hide.
bool IsShow(const ShowHideCallArgs& call) {
    return dynamic_cast<const ShowCallArgs*>(&call) != nullptr;
}

}  // namespace

void UIElement::Describe(engine::Type<UIElement>& type) {
    type.Abstract();
    type.Field("visibleOnActivation", &UIElement::visibleOnActivation);
    // Callers wait out a transition before they go on, so one of an hour would stop the game for that long.
    type.Field("showTransitionTime", &UIElement::showTransitionTime)
        .Attribute(engine::NumberRange{0, LongestTransition});
    type.Field("hideTransitionTime", &UIElement::hideTransitionTime)
        .Attribute(engine::NumberRange{0, LongestTransition});
    type.Field("equalTransitionTime", &UIElement::equalTransitionTime);
    // Content gets wrappers without parameters, since the public methods take callbacks.
    type.Method("Show", &UIElement::ShowFromContent).Method("Hide", &UIElement::HideFromContent);
}

// The flag is set after the Initialize hook but before the event, so an override still sees the
// element as uninitialized while listeners see it as ready. The automatic show comes last because
// it needs the effect group made in InitializeInternal.
void UIElement::TryInitialize() {
    if (isInitialized) return;
    InitializeInternal();
    RunHook(&UIElement::Initialize);
    isInitialized = true;
    engine::Contain(Name(), [&] { Initialized.Raise(); });
    if (visibleOnActivation) ShowWithoutTransition();
}

void UIElement::TryDeinitialize() {
    if (!isInitialized) return;
    RunHook(&UIElement::Deinitialize);
    isInitialized = false;
    engine::Contain(Name(), [&] { Deinitialized.Raise(); });
}

// Puts the state back to hidden at each initialization but keeps an existing effect group. The
// predicate given to a new group recognizes objects that carry a UIElement of their own.
void UIElement::InitializeInternal() {
    isEnabled = isShowing = isHiding = isVisible = false;
    isHidden = true;
    if (effectGroup) return;
    const auto isElement = [](const engine::Object& object) { return static_cast<bool>(object.Get<UIElement>()); };
    effectGroup = std::make_shared<Effects::EffectGroup>(this, isElement);
}

float UIElement::ShowTransitionTime() const {
    return std::max(showTransitionTime, ShortestTransition);
}

// With equal times switched on, the hide's own setting is ignored: a show of 0.4 and a hide of
// 0.25 give 0.4 for both.
float UIElement::HideTransitionTime() const {
    return std::max(equalTransitionTime ? showTransitionTime : hideTransitionTime, ShortestTransition);
}

// A show that still waits in the queue does not count, because `running` is set only on execution.
bool UIElement::IsUpOrComing() const {
    return isVisible || (running && IsShow(*running));
}

bool UIElement::IsRegisteredInShowQueue() const {
    return parentHierarchy && parentHierarchy->Commands().IsWaiting(*this, UITask::Kind::Show);
}

bool UIElement::IsRegisteredInHideQueue() const {
    return parentHierarchy && parentHierarchy->Commands().IsWaiting(*this, UITask::Kind::Hide);
}

void UIElement::Show(Callback success, Callback fail) {
    LogElementEvent("Public show call requested");
    ShowInternal(NewCall<ShowCallArgs>(Transition::Play, std::move(success), std::move(fail)));
}

void UIElement::ShowWithoutTransition(Callback success, Callback fail) {
    LogElementEvent("Public show w/o transition call requested");
    ShowInternal(NewCall<ShowCallArgs>(Transition::Skip, std::move(success), std::move(fail)));
}

void UIElement::ShowInternal(ShowCall call) {
    LogElementEvent("Internal show call");
    if (!AcceptsCall(*call)) return;
    if (BypassQueue(*call, isHiding)) {
        LogElementEvent(fmt::format("Show call will invoke immediately becasue SkipQueue: {0} | Hiding & Override: {1}",
                                    call->skipQueue, isHiding && call->overrideCall));
        InvokeShow(call);
    } else {
        LogElementEvent("Show call will be registered in the queue");
        parentHierarchy->Commands().Add(*this, UITask::Kind::Show, call);
    }
}

void UIElement::InvokeShow(ShowCall call) {
    if (!MayShow(*call)) return;
    LogElementEvent("Show execution will be invoked.");
    RunExecuteShow(call);
}

// A running hide is no obstacle, which is what lets a show turn it round. A show that is already
// running or done refuses the new call.
bool UIElement::MayShow(ShowCallArgs& call) {
    if (call.IsFinished()) {
        LogElementEvent("Show invoke aborted, because of args terminate flag.");
    } else if (isShowing || isVisible || !parentHierarchy) {
        LogElementEvent(
            fmt::format("Show invoke aborted, because IsShowing {0} | IsVisible {1}.", isShowing, isVisible));
        call.Terminate();
    }
    return !call.IsFinished();
}

void UIElement::ExecuteShow(ShowCall call) {
    // Checked a second time because RunExecuteShow is virtual, and an override may let other
    // things happen after the first check.
    if (!MayShow(*call)) return;
    // The new call takes over before any hook runs, so the hooks already see it as the running
    // one. The call it replaces is kept and failed at the end of PlayTransition.
    const Call interrupted = std::exchange(running, call);
    call->hasStarted = true;
    isHidden = false;
    RunHook(&UIElement::OnWillShow);
    // The hook may have started another call. The flags then belong to that one and must not be
    // overwritten.
    if (IsRunning(*call)) {
        isShowing = true;
        isHiding = false;
        Owner().SetActive(true);
    }
    PlayTransition(call, interrupted);
}

void UIElement::ShowSuccessful(ShowCall call) {
    if (!IsRunning(*call)) return;
    LogElementEvent("Show succeeded");
    // Cleared before the hook and the callbacks, so that they find no transition under way and can
    // start a hide of their own.
    running = nullptr;
    isShowing = false;
    isVisible = true;
    RunHook(&UIElement::OnShown);
    ShowOrHideEnded();
    call->Succeed();
    // OnShown or a success callback may have begun a hide, which clears `isVisible`; enabling now
    // would give input to a window that is leaving.
    if (isVisible) Enable();
}

void UIElement::Hide(Callback success, Callback fail) {
    LogElementEvent("Public hide call requested");
    HideInternal(NewCall<HideCallArgs>(Transition::Play, std::move(success), std::move(fail)));
}

void UIElement::HideWithoutTransition(Callback success, Callback fail) {
    LogElementEvent("Public hide w/o transition call requested");
    HideInternal(NewCall<HideCallArgs>(Transition::Skip, std::move(success), std::move(fail)));
}

void UIElement::HideInternal(HideCall call) {
    LogElementEvent("Internal hide call");
    if (!AcceptsCall(*call)) return;
    if (BypassQueue(*call, isShowing)) {
        LogElementEvent(
            fmt::format("Hide call will invoke immediately because SkipQueue: {0} | Showing & Override: {1}",
                        call->skipQueue, isShowing && call->overrideCall));
        InvokeHide(call);
    } else {
        LogElementEvent("Hide call will be registered in the queue");
        parentHierarchy->Commands().Add(*this, UITask::Kind::Hide, call);
    }
}

void UIElement::InvokeHide(HideCall call) {
    // A hide without transition lets a running show succeed first.
    if (call->skipTransition && isShowing) effectGroup->StopTransition();
    // Comes after the stop, because the show that just ended ran hooks and callbacks that may have
    // changed the state.
    if (!MayHide(*call)) return;
    LogElementEvent("Hide execution will be invoked.");
    ExecuteHide(call);
}

bool UIElement::MayHide(HideCallArgs& call) {
    if (call.IsFinished()) {
        LogElementEvent("Hide invoke aborted, because of args termiate flag.");
    } else if (isHiding || isHidden || !parentHierarchy) {
        LogElementEvent(fmt::format("Hide invoke aborted, because IsHiding {0} | IsHidden {1}.", isHiding, isHidden));
        call.Terminate();
    }
    return !call.IsFinished();
}

void UIElement::ExecuteHide(HideCall call) {
    if (!MayHide(*call)) return;
    const Call interrupted = std::exchange(running, call);
    call->hasStarted = true;
    isVisible = false;
    RunHook(&UIElement::OnWillHide);
    if (IsRunning(*call)) {
        isShowing = false;
        isHiding = true;
        // Needs `isHiding` to be set already: EnableInternal refuses input during a hide, so a
        // listener cannot switch it back on here.
        Disable();
    }
    PlayTransition(call, interrupted);
}

void UIElement::HideSuccessful(HideCall call) {
    if (!IsRunning(*call)) return;
    running = nullptr;
    isHiding = false;
    isHidden = true;
    // By now `running` is empty, so the OnDisable that this sets off returns at once instead of
    // treating it as an interruption.
    Owner().SetActive(false);
    RunHook(&UIElement::OnHidden);
    ShowOrHideEnded();
    call->Succeed();
}

bool UIElement::AcceptsCall(ShowHideCallArgs& call) const {
    if (!parentHierarchy || !effectGroup) {
        Log::ErrorFormat("[ui] '{0}' can't be shown or hidden, because it is not registered.", Name());
        call.Terminate();
    }
    return !call.IsFinished();
}

// Lets a call jump the queue if it asks to, or if it overrides the opposite transition and nothing
// else waits for this element. For example, an overriding show during a hide runs at once, but
// with a task of this element still queued it waits, which keeps the order of the calls.
bool UIElement::BypassQueue(ShowHideCallArgs& call, bool opposesTransition) {
    if (call.skipQueue) return true;
    CommandQueue& commands = parentHierarchy->Commands();
    if (!opposesTransition || !call.overrideCall || commands.HasTasksForElement(*this)) return false;
    commands.Lock();
    const auto unlock = [queue = engine::Ref(&commands)] {
        if (queue) queue->Unlock();
    };
    // Added for success and failure alike, so that the lock is released however the call ends. The
    // reference is tested because the queue may be gone by then.
    call.AddCallbacks(unlock, unlock);
    return true;
}

void UIElement::PlayTransition(const Call& call, const Call& interrupted) {
    if (IsRunning(*call)) {
        // The effects of an inactive object could not run.
        call->skipTransition |= !Owner().IsActiveInHierarchy();
        const bool isShow = IsShow(*call);
        LogElementEvent(fmt::format("{0} execution will start {1} transition.", isShow ? "Show" : "Hide",
                                    call->skipTransition ? "without" : "with"));
        effectGroup->SetShowTransitionTime(ShowTransitionTime());
        effectGroup->SetHideTransitionTime(HideTransitionTime());
        const auto succeed = [this, call] { TransitionSucceeded(call); };
        // Guarded here because TransitionFailed itself is not: an interrupted call is failed once
        // below, and a late report from its effects must not fail it again.
        const auto fail = [this, call] {
            if (IsRunning(*call)) TransitionFailed(call);
        };
        if (call->skipTransition) {
            isShow ? effectGroup->PlayImmediateShowTransition() : effectGroup->PlayImmediateHideTransition();
        } else {
            isShow ? effectGroup->PlayShowTransition(succeed, fail) : effectGroup->PlayHideTransition(succeed, fail);
        }
    }
    // Only now, so that its callback finds the element in order.
    if (interrupted) TransitionFailed(interrupted);
    // Immediate effects are given no callbacks, so the call is completed by hand. If a callback
    // above has replaced it, TransitionSucceeded ignores it.
    if (call->skipTransition) TransitionSucceeded(call);
}

void UIElement::TransitionSucceeded(const Call& call) {
    if (!IsRunning(*call)) return;
    if (IsShow(*call)) {
        ShowSuccessful(std::static_pointer_cast<ShowCallArgs>(call));
    } else {
        HideSuccessful(std::static_pointer_cast<HideCallArgs>(call));
    }
}

void UIElement::TransitionFailed(const Call& call) {
    if (IsShow(*call)) LogElementEvent("Show failed");
    // An interrupted call only reports its failure, since the flags already describe its
    // successor. When the running call itself fails, the element is left neither visible nor
    // hidden, so a show and a hide are both allowed next.
    if (IsRunning(*call)) {
        running = nullptr;
        isShowing = isHiding = false;
    }
    ShowOrHideEnded();
    call->Terminate();
}

void UIElement::AbortTransition() {
    if (!running) return;
    effectGroup->ResetStatus();
    // Passes a copy. TransitionFailed takes a reference and clears `running`, so handing over the
    // member itself would leave it with a null call to terminate.
    TransitionFailed(Call(running));
}

void UIElement::OnDisable() {
    if (!running || Owner().IsActiveInHierarchy() || engine::Application::Current().IsQuitting()) return;
    // Its own switch still being on means that a parent was switched off, and the transition
    // fails. If the object itself was switched off, the effects are stopped instead.
    if (Owner().IsActive()) {
        effectGroup->FailTransition();
    } else {
        effectGroup->StopTransition();
    }
}

void UIElement::Enable() {
    LogElementEvent(fmt::format("Enable requested. Is enabled: {0}", isEnabled));
    if (!isEnabled) EnableInternal({});
}

void UIElement::EnableInternal(EnableCallArgs) {
    isEnabled = !isHiding;
    if (isEnabled) RunHook(&UIElement::OnEnabled);
}

// Does nothing when already disabled, so OnDisabled is not repeated.
void UIElement::Disable() {
    if (isEnabled) DisableInternal({});
}

void UIElement::DisableInternal(DisableCallArgs) {
    isEnabled = false;
    RunHook(&UIElement::OnDisabled);
}

// Calling through the member pointer still reaches the override of a derived class.
void UIElement::RunHook(void (UIElement::*hook)()) {
    engine::Contain(Name(), [&] { (this->*hook)(); });
}

void UIElement::LogElementEvent(std::string_view message) const {
    Log::InfoFormat("[ui] '{0}' - {1}.", Name(), message);
}

}  // namespace Halvenir::UI
