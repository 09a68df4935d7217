#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/component.h"
#include "ui/windows/call_args.h"

namespace Halvenir::Effects {
class EffectGroup;
}

namespace Halvenir::UI {

class Hierarchy;

/// A part of the screen that shows and hides through its transition effects. Its object is active from the start of a
/// show to the end of a hide. It takes calls only while it is registered with the window manager.
class UIElement : public engine::Component, public virtual IUIElement {
public:
    static void Describe(engine::Type<UIElement>& type);

    engine::Event<> Initialized;
    engine::Event<> Deinitialized;
    engine::Event<> WillShow;
    engine::Event<> Shown;
    engine::Event<> WillHide;
    engine::Event<> Hidden;
    engine::Event<> Enabled;
    engine::Event<> Disabled;

    void Show(Callback success = {}, Callback fail = {}) final;
    void Hide(Callback success = {}, Callback fail = {}) final;
    void ShowWithoutTransition(Callback success = {}, Callback fail = {}) final;
    void HideWithoutTransition(Callback success = {}, Callback fail = {}) final;
    /// Lets it take input, unless a modal window forbids that.
    void Enable();
    void Disable();

    bool IsInitialized() const { return isInitialized; }
    /// Whether it takes input, which the window manager's lock also sets. It hides the component's own switch of the
    /// same name, which stays `engine::Component::IsEnabled()`.
    bool IsEnabled() const { return isEnabled; }
    bool IsDisabled() const { return !isEnabled; }
    bool IsShowing() const final { return isShowing; }
    bool IsHiding() const final { return isHiding; }
    bool IsVisible() const final { return isVisible; }
    bool IsHidden() const final { return isHidden; }
    bool IsInTransition() const { return running != nullptr; }
    bool IsRegisteredInShowQueue() const final;
    bool IsRegisteredInHideQueue() const final;

    /// Real seconds.
    float ShowTransitionTime() const;
    float HideTransitionTime() const;
    /// A stronger element stays above a weaker one in the focus stack.
    virtual int HierarchyPower() const { return 0; }

    void TryInitialize();
    void TryDeinitialize();

protected:
    // The hooks for screens. Call the base from the six that begin with "On"; an exception in any of them is logged,
    // and the show or hide goes on.

    /// When it has been registered, which may be before its object was ever active.
    virtual void Initialize() {}
    /// When it is unregistered or destroyed.
    virtual void Deinitialize() {}
    /// Its object is still inactive here, unless a hide is being turned round.
    virtual void OnWillShow() { WillShow.Raise(); }
    virtual void OnShown() { Shown.Raise(); }
    virtual void OnWillHide() { WillHide.Raise(); }
    virtual void OnHidden() { Hidden.Raise(); }
    // NOLINTNEXTLINE(bugprone-virtual-near-miss): the hook of Enable(), which is not the object being activated.
    virtual void OnEnabled() { Enabled.Raise(); }
    virtual void OnDisabled() { Disabled.Raise(); }

    // The steps of a call in their order, which the kinds of window extend. Any event on the way may start another
    // call or remove the element, so each step first makes sure that its call still counts.

    /// Queues the call or invokes it at once.
    virtual void ShowInternal(ShowCall call);
    virtual void RunExecuteShow(ShowCall call) { ExecuteShow(std::move(call)); }
    virtual void ExecuteShow(ShowCall call);
    virtual void ShowSuccessful(ShowCall call);
    virtual void HideInternal(HideCall call);
    virtual void ExecuteHide(HideCall call);
    virtual void HideSuccessful(HideCall call);
    /// After every transition, whether it succeeded or failed.
    virtual void ShowOrHideEnded() {}
    virtual void EnableInternal(Internal::EnableCallArgs args);
    virtual void DisableInternal(Internal::DisableCallArgs args);
    virtual void InitializeInternal();
    virtual void LogElementEvent(std::string_view message) const;

    /// Whether the call may go on to its transition. One that may not is failed.
    bool MayShow(Internal::ShowCallArgs& call);
    bool MayHide(Internal::HideCallArgs& call);
    bool IsRunning(const Internal::ShowHideCallArgs& call) const { return running.get() == &call; }
    /// Visible or on its way there. Unlike `IsShowing`, this holds in `OnWillShow` too.
    bool IsUpOrComing() const;
    /// Empty unless it is registered.
    engine::Ref<Hierarchy> ParentHierarchy() const { return parentHierarchy; }

    /// Ends a transition whose object is switched off from outside. An override must call this.
    void OnDisable() override;

private:
    friend class Hierarchy;
    friend class UITask;
    friend class Window;

    using Call = std::shared_ptr<Internal::ShowHideCallArgs>;

    void ShowFromContent() { Show(); }
    void HideFromContent() { Hide(); }
    bool AcceptsCall(Internal::ShowHideCallArgs& call) const;
    /// Answers whether the call runs at once; one that turns a transition round holds the queue until it ends.
    bool BypassQueue(Internal::ShowHideCallArgs& call, bool opposesTransition);
    void InvokeShow(ShowCall call);
    void InvokeHide(HideCall call);
    void PlayTransition(const Call& call, const Call& interrupted);
    void TransitionSucceeded(const Call& call);
    void TransitionFailed(const Call& call);
    /// Stops the effects where they are and fails the call.
    void AbortTransition();
    void RunHook(void (UIElement::*hook)());

    bool visibleOnActivation = false;
    float showTransitionTime = 0.25f;
    float hideTransitionTime = 0.25f;
    bool equalTransitionTime = true;

    engine::Ref<Hierarchy> parentHierarchy;
    std::shared_ptr<Effects::EffectGroup> effectGroup;
    /// The call whose transition is under way.
    Call running;
    bool isInitialized = false;
    bool isEnabled = false;
    bool isShowing = false;
    bool isHiding = false;
    bool isVisible = false;
    bool isHidden = true;
};

}  // namespace Halvenir::UI
