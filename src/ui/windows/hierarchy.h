#pragma once

#include <string_view>
#include <vector>

#include "ui/windows/command_queue.h"
#include "ui/windows/window_history.h"

namespace Halvenir::UI {

/// The window manager's books: the registry, the drawing order, the focus stack, the history, the modal lock and the
/// command queue. A subclass puts the windows on canvases.
class Hierarchy : public engine::Tracked {
public:
    explicit Hierarchy(WindowEvents& events) : events(events), history(events) {}

    WindowEvents& Events() const { return events; }
    CommandQueue& Commands() { return commands; }
    WindowHistory& History() { return history; }
    bool IsShrankToSafeArea() const { return isShrankToSafeArea; }

    /// Logs why a key is refused.
    bool IsValidWindowKey(std::string_view key) const;
    void AddWindow(Window& window);
    /// Fails the window's calls and releases whatever it holds.
    void RemoveWindow(Window& window);
    /// In the order of their registration. One that was destroyed before it was ever active stays until `Validate`.
    const std::vector<engine::Ref<Window>>& Windows() const { return windows; }
    engine::Ref<Window> GetWindow(std::string_view key) const;
    void Validate();

    /// Gives a window that is not on show its place.
    virtual void AssignWindow(Window& window) = 0;
    /// Puts the window above the others of its layer and offset.
    void UpdateRenderQueue(Window& window);
    void WindowWasHidden(Window& window);

    engine::Ref<FocusableWindow> CurrentFocusedWindow() const;
    bool IsFocusInTransition() const;
    /// Whether a window is coming up, or waits its turn to, that will lie over what a press at the pixel hits now.
    bool IsComingUpOver(engine::Vec2 pixel) const;
    /// Puts the window above all that are not stronger.
    void Focus(FocusableWindow& window);
    void Unfocus(FocusableWindow& window);
    engine::Ref<Window> HideCurrentFocusedWindow();
    void DropWindow(Window& window, const Callback& callback);

    bool IsLockedByModal() const { return !lockHolders.empty(); }
    /// A window holds the modal lock once at most.
    void Lock(Window& holder);
    void Unlock(Window& holder);

protected:
    /// Makes the canvases show `visibleWindows` in their order.
    virtual void ArrangeWindows() = 0;

    /// From the first drawn to the last.
    std::vector<engine::Ref<Window>> visibleWindows;
    bool isShrankToSafeArea = false;

private:
    /// Takes it out of the focus stack, the history and the drawing order, without any event.
    void TakeOut(Window& window);
    void FinishDrop(engine::Ref<Window> window);
    void FocusTop();
    void NotifyUnfocused(FocusableWindow& window);

    WindowEvents& events;
    std::vector<engine::Ref<Window>> windows;
    /// Bottom first.
    std::vector<engine::Ref<FocusableWindow>> focusStack;
    std::vector<engine::Ref<Window>> lockHolders;
    WindowHistory history;
    CommandQueue commands;
};

}  // namespace Halvenir::UI
