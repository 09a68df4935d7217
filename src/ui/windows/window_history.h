#pragma once

#include <vector>

#include "core/host/semaphore.h"
#include "ui/windows/ui_service.h"

namespace Halvenir::UI {

/// The stack of standard windows. Each change in it is a transition that lasts as long as the calls that carry it out.
class WindowHistory : public engine::Tracked {
public:
    explicit WindowHistory(WindowEvents& events) : events(events) {}

    /// Bottom first.
    std::vector<engine::Ref<StandardWindow>> Windows() const;
    engine::Ref<StandardWindow> Top() const;
    bool Contains(const StandardWindow& window) const;
    bool IsInTransition() const { return transitions.IsLocked(); }

    /// Puts the window on top, without showing it.
    void Add(StandardWindow& window);
    void Remove(const Window& window);
    /// Makes it the only entry.
    void Rebuild(StandardWindow& window) { windows = {&window}; }

    /// Enters a window that is about to show, and has the one below make way. Then one of the callbacks runs.
    void RegisterShow(StandardWindow& window, Internal::ShowCallArgs& call, const Callback& continueTransition,
                      const Callback& fail);
    /// Takes out a window that hides, unless it is only being covered, and brings the one below back.
    void RegisterHide(StandardWindow& window, Internal::HideCallArgs& call);
    /// Counts a transition until the call ends.
    void HoldTransition(engine::Ref<StandardWindow> from, engine::Ref<StandardWindow> to,
                        Internal::ShowHideCallArgs& call);

private:
    void EndTransition(StandardWindow* from, StandardWindow* to);

    WindowEvents& events;
    std::vector<engine::Ref<StandardWindow>> windows;
    Semaphore transitions;
};

}  // namespace Halvenir::UI
