#pragma once

#include <memory>
#include <vector>

#include "states/window_roles.h"

namespace Halvenir::UI::Internal {

/// Who asked for a show or a hide: a caller, or the history covering and uncovering a window.
enum class CallType { Manual, History };

/// One show or hide on its way from the public call to its end. It ends once: in success, in failure, or dropped.
class ShowHideCallArgs {
public:
    virtual ~ShowHideCallArgs() = default;

    /// Lets the call turn an opposite transition round at once instead of queueing behind it.
    bool overrideCall = true;
    bool skipTransition = false;
    bool skipQueue = false;
    CallType callType = CallType::Manual;
    /// Set when the call's own transition begins.
    bool hasStarted = false;

    bool IsFinished() const { return isFinished; }

    /// Either may be empty. An exception in a callback is logged.
    void AddCallbacks(Callback success, Callback fail);
    /// Keeps a counter raised for the call: `release` runs however the call ends, before the callbacks.
    void Hold(Callback release);
    void ReleaseHolds();

    void Succeed() { Finish(std::move(successCallbacks)); }
    /// Fails the call. Steps that have yet to run see that it is finished, and stop.
    void Terminate() { Finish(std::move(failCallbacks)); }
    /// Ends a call that the queue found needless, without any callback.
    void Drop() { Finish({}); }

private:
    void Finish(std::vector<Callback> callbacks);

    std::vector<Callback> successCallbacks;
    std::vector<Callback> failCallbacks;
    std::vector<Callback> holds;
    bool isFinished = false;
};

struct ShowCallArgs final : ShowHideCallArgs {
    bool clearHistoryWhenShown = false;
};

struct HideCallArgs final : ShowHideCallArgs {
    bool unfocusAtStart = false;
    /// Whether the window below in the history comes back.
    bool triggerHierarchyEvents = true;
    bool wasReportedToHistory = false;
};

enum class EnableCallType { Manual, UiLock, History };

struct EnableCallArgs {
    EnableCallType callType = EnableCallType::Manual;
    bool overrideHierarchyLock = false;
};

struct DisableCallArgs {
    EnableCallType callType = EnableCallType::Manual;
};

}  // namespace Halvenir::UI::Internal

namespace Halvenir::UI {

using ShowCall = std::shared_ptr<Internal::ShowCallArgs>;
using HideCall = std::shared_ptr<Internal::HideCallArgs>;

}  // namespace Halvenir::UI
