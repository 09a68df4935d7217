/*
 * Keeps the stack of standard windows and counts the transitions that its changes set off. A show
 * enters the new window on top and asks the covered one to make way; a hide takes the top out and
 * asks the next one to come back. The windows carry this out through their own show and hide
 * calls, which hold the transition until they let go. Listeners hear of the start when the count
 * leaves zero and of the end when it returns there.
 */
#include "ui/windows/window_history.h"

#include <algorithm>

#include "core/exceptions.h"
#include "core/log.h"
#include "engine/runtime/log.h"

namespace Halvenir::UI {

namespace {

std::string_view KeyOf(const StandardWindow* window) {
    return window ? std::string_view(window->Key()) : std::string_view();
}

}  // namespace

// Filters a copy, so an entry whose window is gone stays in the stack itself until the next
// Remove.
std::vector<engine::Ref<StandardWindow>> WindowHistory::Windows() const {
    std::vector<engine::Ref<StandardWindow>> living = windows;
    std::erase(living, static_cast<const StandardWindow*>(nullptr));
    return living;
}

engine::Ref<StandardWindow> WindowHistory::Top() const {
    const auto living = Windows();
    return living.empty() ? nullptr : living.back();
}

bool WindowHistory::Contains(const StandardWindow& window) const {
    return std::find(windows.begin(), windows.end(), &window) != windows.end();
}

// Removing first keeps a window from standing in the stack twice, so adding it again moves it up:
// A, B, C becomes B, C, A when A is added.
void WindowHistory::Add(StandardWindow& window) {
    Log::InfoFormat("[ui] Window {0} -- will be registered in history.", window.Key());
    Remove(window);
    windows.push_back(&window);
}

void WindowHistory::Remove(const Window& window) {
    std::erase_if(windows, [&](const auto& entry) { return !entry || entry.Get() == &window; });
}

void WindowHistory::RegisterShow(StandardWindow& window, Internal::ShowCallArgs& call,
                                 const Callback& continueTransition, const Callback& fail) {
    // Read before Add, after which the top would be the new window itself.
    const engine::Ref<StandardWindow> covered = Top();
    if (covered != &window) {
        Add(window);
        HoldTransition(covered, &window, call);
    }
    // Listeners to the start of the transition may have taken the covered window out, and then
    // nothing has to make way.
    if (covered && covered != &window && Contains(*covered)) {
        covered->ReactOnShowCall(window, continueTransition, fail);
    } else {
        continueTransition();
    }
}

void WindowHistory::RegisterHide(StandardWindow& window, Internal::HideCallArgs& call) {
    if (call.triggerHierarchyEvents && !Contains(window)) {
        Exceptions::Throw(std::logic_error(
            Top() ? "History call trigger was called but the window is not present in history(" + window.Key() + ")"
                  : "History call trigger was called, but no window is present in history! (call from window: " +
                        window.Key() + ")"));
        return;
    }
    Log::InfoFormat("[ui] Window {0} will hide and unregister from history.", window.Key());
    if (Top() != &window) {
        // A hide of type History means that the window is being covered, so its entry stays for it
        // to come back to.
        if (call.callType != Internal::CallType::History) Remove(window);
        return;
    }
    Remove(window);
    const engine::Ref<StandardWindow> uncovered = call.triggerHierarchyEvents ? Top() : nullptr;
    HoldTransition(&window, uncovered, call);
    if (uncovered && uncovered == Top()) uncovered->ReactOnHideCall(window);
}

void WindowHistory::HoldTransition(engine::Ref<StandardWindow> from, engine::Ref<StandardWindow> to,
                                   Internal::ShowHideCallArgs& call) {
    // Transitions overlap: when B hides and A returns, the hide raises the count to 1 and the show
    // of A to 2, so the start is announced once and the end after both let go.
    const bool isFirst = transitions.IsUnlocked();
    transitions.Raise();
    if (isFirst) {
        Log::InfoFormat("[ui] History transition started from '{0}' to '{1}'.", KeyOf(from.Get()), KeyOf(to.Get()));
        engine::Contain("The window history", [&] { events.HistoryTransitionWillStart.Raise(from.Get(), to.Get()); });
    }
    call.Hold([self = engine::Ref(this), from, to] {
        if (self) self->EndTransition(from.Get(), to.Get());
    });
}

void WindowHistory::EndTransition(StandardWindow* from, StandardWindow* to) {
    transitions.Release();
    if (transitions.IsLocked()) return;
    Log::InfoFormat("[ui] History transition ended from '{0}' to '{1}'.", KeyOf(from), KeyOf(to));
    events.HistoryTransitionEnded.Raise(from, to);
}

}  // namespace Halvenir::UI
