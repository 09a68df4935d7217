/*
 * Wraps the show and hide steps of the base window in the rules of each kind for focus, history
 * and locking. A focusable window takes the focus as its show begins and gives it up at the start
 * or the end of its hide, as the call says. A standard window first goes through the history,
 * which may make its show wait for the window below to hide, and it reports its own hides there. A
 * modal window holds a lock on the hierarchy until it is hidden. Heads-up windows adjust only the
 * queue and lock options of a call.
 */
#include "ui/windows/window_kinds.h"

#include "core/log.h"
#include "engine/runtime/log.h"
#include "ui/windows/hierarchy.h"

namespace Halvenir::UI {

using namespace Internal;

void FocusableWindow::Describe(engine::Type<FocusableWindow>& type) {
    type.Abstract().Base<Window>();
}

void FocusableWindow::ExecuteShow(ShowCall call) {
    if (!MayShow(*call)) return;
    if (!isFocused) ParentHierarchy()->Focus(*this);
    Window::ExecuteShow(call);
}

void FocusableWindow::ExecuteHide(HideCall call) {
    if (!MayHide(*call)) return;
    if (call->unfocusAtStart) ParentHierarchy()->Unfocus(*this);
    Window::ExecuteHide(call);
}

void FocusableWindow::HideSuccessful(HideCall call) {
    if (!IsRunning(*call)) return;
    // A hide that kept the focus at its start gives it up here, unless the window has left its
    // hierarchy in the meantime.
    if (!call->unfocusAtStart && ParentHierarchy()) ParentHierarchy()->Unfocus(*this);
    Window::HideSuccessful(call);
}

void FocusableWindow::ShowOrHideEnded() {
    Log::Info("[ui] Focus transition ended.");
}

void FocusableWindow::OnClick(const engine::Pointer&) {
    if (!ParentHierarchy() || !IsEnabled() || !IsVisible() || isFocused) return;
    // A popup that is still coming up catches no pointer yet, so the press falls through to the window below. That
    // window must not take the focus from it, or it would cover the popup for good.
    if (const auto top = ParentHierarchy()->CurrentFocusedWindow(); top && top->IsShowing()) return;
    ParentHierarchy()->Focus(*this);
    // Focus moves RenderOffset from 0 to 1, so the drawing order must be brought up to date. The
    // checks are repeated because listeners to the focus change may have hidden or removed the
    // window.
    if (ParentHierarchy() && IsVisible()) ParentHierarchy()->UpdateRenderQueue(*this);
}

void FocusableWindow::Focus() {
    LogElementEvent("Focus requested");
    // The flag changes before the event, so listeners already see the window as focused and a
    // repeated request raises nothing.
    if (std::exchange(isFocused, true)) return;
    Focused.Raise();
    LogElementEvent("Focused");
}

void FocusableWindow::Unfocus() {
    LogElementEvent("Un-focus requested");
    if (!std::exchange(isFocused, false)) return;
    Unfocused.Raise();
    LogElementEvent("Unfocused");
}

void StandardWindow::Describe(engine::Type<StandardWindow>& type) {
    type.Base<FocusableWindow>();
    type.Field("supportsSimultaneousTransition", &StandardWindow::supportsSimultaneousTransition);
}

// ExecuteShow runs from continueTransition, either at once or after the covered window has hidden.
// By then this window may be gone or out of the history, and the call is terminated instead.
void StandardWindow::RunExecuteShow(ShowCall call) {
    const engine::Ref<StandardWindow> self = this;
    const auto continueTransition = [self, call] {
        if (self && self->ParentHierarchy() && self->ParentHierarchy()->History().Contains(*self)) {
            self->ExecuteShow(call);
        } else {
            call->Terminate();
        }
    };
    const auto fail = [self, call] {
        // Once its own transition runs, it no longer depends on the covered window.
        if (call->hasStarted || call->IsFinished()) return;
        // RegisterShow entered the window before the outcome was known, so a failed show takes the
        // entry back, unless the window is up or coming all the same.
        if (self && self->ParentHierarchy() && !self->IsUpOrComing()) {
            self->LogElementEvent("Show failed");
            self->ParentHierarchy()->History().Remove(*self);
        }
        call->Terminate();
    };
    ParentHierarchy()->History().RegisterShow(*this, *call, continueTransition, fail);
}

void StandardWindow::ShowSuccessful(ShowCall call) {
    call->ReleaseHolds();
    if (call->clearHistoryWhenShown && IsRunning(*call)) ParentHierarchy()->History().Rebuild(*this);
    FocusableWindow::ShowSuccessful(call);
}

void StandardWindow::ExecuteHide(HideCall call) {
    // Whatever the caller asked for, the focus stays until HideSuccessful.
    call->unfocusAtStart = false;
    FocusableWindow::ExecuteHide(call);
    ReportHideToHistory(*call);
}

void StandardWindow::HideSuccessful(HideCall call) {
    // A hide that completes inside ExecuteHide gets here before the report there, and the flag on
    // the call lets only one of the two through. The report precedes ReleaseHolds so that the
    // transition it opens is released as well.
    ReportHideToHistory(*call);
    call->ReleaseHolds();
    FocusableWindow::HideSuccessful(call);
}

void StandardWindow::ReportHideToHistory(HideCallArgs& call) {
    if (!IsRunning(call) || !ParentHierarchy() || std::exchange(call.wasReportedToHistory, true)) return;
    engine::Contain(Name(), [&] { ParentHierarchy()->History().RegisterHide(*this, call); });
}

void StandardWindow::ReactOnShowCall(StandardWindow& newTop, const Callback& continueTransition, const Callback& fail) {
    ParentHierarchy()->Commands().CancelReturnOf(*this);
    if (IsHidden() || IsHiding() || !ParentHierarchy()) {
        continueTransition();
        return;
    }
    const auto call = std::make_shared<HideCallArgs>();
    call->callType = CallType::History;
    call->skipQueue = true;
    if (supportsSimultaneousTransition && newTop.supportsSimultaneousTransition) {
        LogElementEvent(fmt::format("will hide simultaneously with the show of window {0}.", newTop.Key()));
        // The show does not wait for this hide, so only a failure is passed on. In the other
        // branch the end of the hide is what lets the show continue.
        call->AddCallbacks({}, fail);
        HideInternal(call);
        continueTransition();
    } else {
        LogElementEvent(fmt::format("will hide triggering show of window  {0}.", newTop.Key()));
        call->AddCallbacks(continueTransition, fail);
        HideInternal(call);
    }
}

void StandardWindow::ReactOnHideCall(StandardWindow& previousTop) {
    const bool isSimultaneous = supportsSimultaneousTransition && previousTop.supportsSimultaneousTransition;
    LogElementEvent(isSimultaneous ? fmt::format("will show simultaneously during {0} window hide.", previousTop.Key())
                                   : fmt::format("will show after {0} window hide.", previousTop.Key()));
    if (IsHidden() || IsHiding()) {
        const auto call = std::make_shared<ShowCallArgs>();
        call->callType = CallType::History;
        call->skipQueue = isSimultaneous;
        // Taken while the hide still holds the transition, so the count does not touch zero
        // between the two calls.
        ParentHierarchy()->History().HoldTransition(&previousTop, this, *call);
        ShowInternal(call);
    } else if (IsVisible() && (isSimultaneous || previousTop.IsHidden())) {
        EnableInternal({EnableCallType::History});
    } else if (IsVisible()) {
        EnableAfter(previousTop);
    }
}

void StandardWindow::EnableAfter(StandardWindow& previousTop) {
    // The callback has to remove itself after one use, but its subscription is known only once Add
    // returns, hence the shared holder.
    const auto subscription = std::make_shared<engine::Subscription>();
    *subscription = previousTop.Hidden.Add(this, [this, &previousTop, subscription] {
        previousTop.Hidden.Remove(*subscription);
        if (IsVisible()) EnableInternal({EnableCallType::History});
    });
}

void FreeWindow::Describe(engine::Type<FreeWindow>& type) {
    type.Base<FocusableWindow>();
}

void FreeWindow::HideInternal(HideCall call) {
    // Gives up the focus as the hide begins and not when it ends.
    call->unfocusAtStart = true;
    FocusableWindow::HideInternal(call);
}

void ModalWindow::Describe(engine::Type<ModalWindow>& type) {
    type.Base<FocusableWindow>();
}

void ModalWindow::ExecuteShow(ShowCall call) {
    if (!MayShow(*call)) return;
    // Locks only after MayShow agrees, since a refused show has no hide that would unlock again.
    ParentHierarchy()->Lock(*this);
    FocusableWindow::ExecuteShow(call);
}

void ModalWindow::HideSuccessful(HideCall call) {
    FocusableWindow::HideSuccessful(call);
    // The base returns early for a call that is not running, so the lock goes only if the window
    // is really hidden.
    if (ParentHierarchy() && IsHidden()) ParentHierarchy()->Unlock(*this);
}

void ModalWindow::EnableInternal(EnableCallArgs args) {
    if (ParentHierarchy() && ParentHierarchy()->CurrentFocusedWindow() != this) {
        LogElementEvent("Modal enable terminated, because it's not a top window in the focus queue'");
        return;
    }
    args.overrideHierarchyLock = true;
    FocusableWindow::EnableInternal(args);
}

void HudWindow::Describe(engine::Type<HudWindow>& type) {
    type.Base<Window>();
    type.Field("hudLayer", &HudWindow::hudLayer);
    type.Field("renderOffset", &HudWindow::renderOffset);
    type.Field("useQueue", &HudWindow::useQueue);
}

void HudWindow::ShowInternal(ShowCall call) {
    // With useQueue off the call skips the queue; with it on, the choice of the caller stands.
    call->skipQueue |= !useQueue;
    Window::ShowInternal(call);
}

void HudWindow::HideInternal(HideCall call) {
    call->skipQueue |= !useQueue;
    Window::HideInternal(call);
}

void HudWindow::EnableInternal(EnableCallArgs args) {
    // A window over the modal ones has render layer 2 * 2 + 1 = 5, above their 4. It passes the
    // lock here, and DisableInternal ignores a disable that comes from the lock but obeys the
    // others.
    args.overrideHierarchyLock |= hudLayer == HudLayer::OverModal;
    Window::EnableInternal(args);
}

void HudWindow::DisableInternal(DisableCallArgs args) {
    if (hudLayer != HudLayer::OverModal || args.callType != EnableCallType::UiLock) Window::DisableInternal(args);
}

}  // namespace Halvenir::UI
