#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/services/core_service.h"
#include "core/services/published.h"
#include "ui/windows/window_kinds.h"

namespace engine {
class Camera;
}

namespace Halvenir::UI {

class WindowsPools;

/// What happens to any of the windows.
struct WindowEvents {
    engine::Event<Window&> WindowWillShow;
    engine::Event<Window&> WindowShown;
    engine::Event<Window&> WindowWillHide;
    engine::Event<Window&> WindowHidden;
    engine::Event<Window&> WindowEnabled;
    engine::Event<Window&> WindowDisabled;
    engine::Event<FocusableWindow&> WindowFocused;
    engine::Event<FocusableWindow&> WindowUnfocused;
    /// From one window to another; either may be null. Changes that overlap count as one.
    engine::Event<StandardWindow*, StandardWindow*> HistoryTransitionWillStart;
    engine::Event<StandardWindow*, StandardWindow*> HistoryTransitionEnded;
};

/// The window manager. It registers the windows of scenes and of templates by key, and keeps them in order.
class IUIService : public virtual IAsyncCoreService, public WindowEvents {
public:
    static void Describe(engine::Type<IUIService>& type);

    /// With the tracking identifier given to `ButtonWasClicked`.
    engine::Event<const std::string&> ButtonClicked;

    virtual engine::Ref<engine::Camera> Camera() const = 0;
    virtual int Layer() const = 0;
    /// Whether the windows are inset from the screen's edges.
    virtual bool IsShrankToSafeArea() const = 0;
    virtual bool IsHistoryInTransition() const = 0;
    virtual bool IsFocusInTransition() const = 0;
    virtual WindowsPools& GetWindowsPools() = 0;

    /// Registers and initializes the windows below every active `WindowGroup`.
    virtual void LookForNewWindows() = 0;
    virtual void RegisterWindow(engine::Ref<Window> window) = 0;
    /// Fails its running transition, but leaves its object alone.
    virtual void UnregisterWindow(engine::Ref<Window> window) = 0;
    /// Instantiates a window template. Empty when that fails.
    virtual engine::Ref<Window> LoadAndRegisterWindow(std::string_view resourcesPath,
                                                      const std::string& overrideKey = {}) = 0;
    /// Also destroys it. A window that belongs to a scene is refused.
    virtual void UnloadAndUnregisterWindow(engine::Ref<Window> window) = 0;
    void UnloadAndUnregisterWindow(std::string_view windowKey) { UnloadAndUnregisterWindow(GetWindow(windowKey)); }

    /// In the order of their registration.
    virtual std::vector<engine::Ref<Window>> GetWindows() const = 0;
    virtual engine::Ref<Window> GetWindow(std::string_view key) const = 0;

    /// The first registered window of a class or a role, if any.
    template <class T>
    engine::Ref<T> GetWindow() const {
        for (const engine::Ref<Window>& window : RegisteredWindows()) {
            if (const engine::Ref<T> match = window.As<T>()) return match;
        }
        return nullptr;
    }

    template <class T>
    engine::Ref<T> GetWindow(std::string_view key) const {
        return GetWindow(key).As<T>();
    }

    template <class T>
    std::vector<engine::Ref<T>> GetWindows() const {
        std::vector<engine::Ref<T>> matches;
        for (const engine::Ref<Window>& window : RegisteredWindows()) {
            if (const engine::Ref<T> match = window.As<T>()) matches.push_back(match);
        }
        return matches;
    }

    /// An unknown key does nothing.
    virtual engine::Ref<Window> ShowWindow(std::string_view key) = 0;
    virtual engine::Ref<Window> HideWindow(std::string_view key) = 0;
    virtual void DropWindowsFromGroup(std::string_view groupKey) = 0;

    virtual engine::Ref<FocusableWindow> GetCurrentFocusedWindow() const = 0;
    /// Gives the window that is expected to take its place.
    virtual engine::Ref<Window> HideCurrentFocusedWindow() = 0;

    virtual engine::Ref<StandardWindow> GetTopHistoryWindow() const = 0;
    /// Bottom first.
    virtual std::vector<engine::Ref<StandardWindow>> GetWindowsHistory() const = 0;
    /// Enters a window into the history without showing it.
    virtual void PushWindowToHistory(std::string_view windowKey) = 0;
    virtual void RemoveWindowFromHistory(engine::Ref<StandardWindow> window) = 0;

    void ButtonWasClicked(const std::string& trackingId) { ButtonClicked.Raise(trackingId); }

protected:
    /// The registry itself, which may hold windows that are gone.
    virtual const std::vector<engine::Ref<Window>>& RegisteredWindows() const = 0;
};

}  // namespace Halvenir::UI

namespace Core {

/// The window manager, or null when the core has none.
inline std::shared_ptr<Halvenir::UI::IUIService> UI() {
    return Published<Halvenir::UI::IUIService>();
}

}  // namespace Core
