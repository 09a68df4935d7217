#pragma once

#include <functional>
#include <string>

#include "engine/async/waits.h"
#include "engine/runtime/ref.h"

// What the state machine needs of the windows, which live in the layer above it.

namespace Halvenir::UI {

using Callback = std::function<void()>;

/// Something that can be shown and hidden. Of a call's two callbacks at most one runs, once. A call fails when there
/// is nothing for it to do, or when another call or a removal cuts it short.
class IUIElement {
public:
    virtual ~IUIElement() = default;

    /// Waits for its turn in the window manager's queue, then plays the transition.
    virtual void Show(Callback success = {}, Callback fail = {}) = 0;
    virtual void Hide(Callback success = {}, Callback fail = {}) = 0;
    /// Skips both the queue and the transition.
    virtual void ShowWithoutTransition(Callback success = {}, Callback fail = {}) = 0;
    virtual void HideWithoutTransition(Callback success = {}, Callback fail = {}) = 0;

    virtual bool IsShowing() const = 0;
    virtual bool IsHiding() const = 0;
    /// Both are false during a transition.
    virtual bool IsVisible() const = 0;
    virtual bool IsHidden() const = 0;
    /// Whether a call is waiting for its turn.
    virtual bool IsRegisteredInShowQueue() const = 0;
    virtual bool IsRegisteredInHideQueue() const = 0;
};

/// An element that the window manager knows by a key.
class IWindow : public virtual IUIElement {
public:
    virtual const std::string& Key() const = 0;
};

namespace PredefinedWindows {

/// The role of the window that covers state switches.
class ILoadingWindow : public virtual IWindow {
public:
    virtual float LoadingProgress() const = 0;
    virtual void SetLoadingProgress(float progress) = 0;
};

/// The role of the window that covers an activity.
class IActivityWindow : public virtual IWindow {};

}  // namespace PredefinedWindows

/// The window manager, as the states find it with `Core::GetService`.
class IWindowRoles {
public:
    virtual ~IWindowRoles() = default;

    /// The first registered window of the role, if any.
    virtual engine::Ref<PredefinedWindows::ILoadingWindow> FindLoadingWindow() = 0;
    virtual engine::Ref<PredefinedWindows::IActivityWindow> FindActivityWindow() = 0;
    /// Lets go of whatever is still kept for windows that were destroyed.
    virtual void CleanUpCanvases() = 0;
};

}  // namespace Halvenir::UI

namespace Halvenir {

/// Shows the element and waits until that is over, one way or the other. Without an element it does not wait.
class WaitForWindowShow final : public engine::Wait {
public:
    explicit WaitForWindowShow(engine::Ref<UI::IUIElement> element) : element(element) {
        if (element) element->Show();
    }

    bool IsOver() const override {
        return !element || element->IsVisible() || !(element->IsShowing() || element->IsRegisteredInShowQueue());
    }
    bool await_ready() const { return IsOver(); }

private:
    engine::Ref<UI::IUIElement> element;
};

/// Hides the element and waits until that is over, one way or the other. Without an element it does not wait.
class WaitForWindowHide final : public engine::Wait {
public:
    explicit WaitForWindowHide(engine::Ref<UI::IUIElement> element) : element(element) {
        if (element) element->Hide();
    }

    bool IsOver() const override {
        return !element || element->IsHidden() || !(element->IsHiding() || element->IsRegisteredInHideQueue());
    }
    bool await_ready() const { return IsOver(); }

private:
    engine::Ref<UI::IUIElement> element;
};

}  // namespace Halvenir
