/*
 * Extends the element with what a window needs: a key, a place in the window manager, a canvas
 * group that admits or blocks input, and events raised on the manager for listeners to all
 * windows. A window that serves as a pool's origin passes each show to an instance from the pool
 * and each hide to the last instance in use. Such an instance unregisters itself once it is
 * hidden.
 */
#include "ui/windows/window.h"

#include "core/core.h"
#include "core/log.h"
#include "engine/canvas/canvas.h"
#include "engine/runtime/application.h"
#include "engine/scene/scenes.h"
#include "ui/canvases/safe_area.h"
#include "ui/windows/hierarchy.h"
#include "ui/windows/window_pools.h"

namespace Halvenir::UI {

namespace {

void LogFocusTransitionStart(const Window& window) {
    if (dynamic_cast<const FocusableWindow*>(&window)) Log::Info("[ui] Focus transition started.");
}

}  // namespace

void Window::Describe(engine::Type<Window>& type) {
    type.Abstract().Base<UIElement>();
    type.Field("key", &Window::key);
    type.Field("groupIdentifier", &Window::groupIdentifier);
    type.Field("alternativeCanvas", &Window::alternativeCanvas);
    type.Field("useWindowPool", &Window::useWindowPool);
}

// A registered window keeps its old key, without an event, when the manager rejects the new one.
// An unregistered window takes any key.
void Window::SetKey(const std::string& newKey) {
    if (parentHierarchy && !parentHierarchy->IsValidWindowKey(newKey)) return;
    SetKeyInternal(newKey);
    LogElementEvent("New key set");
}

// Listeners get the old key and the new one, and the window already answers to the new one when
// they run.
void Window::SetKeyInternal(std::string newKey) {
    const std::string oldKey = std::exchange(key, std::move(newKey));
    KeyChanged.Raise(oldKey, key);
}

engine::Ref<engine::Canvas> Window::Canvas() const {
    return Owner().GetInParents<engine::Canvas>();
}

engine::Ref<engine::CanvasGroup> Window::CanvasGroup() const {
    return Get<engine::CanvasGroup>();
}

void Window::BindToHierarchy(Hierarchy& hierarchy, int layer, bool resetWindowPosition) {
    // From the first binding on, its object is in the window manager's scene.
    const engine::Scene* scene = Owner().GetScene();
    // The exchange stands first in the condition so that the window is marked as bound even when
    // no scene is recorded. Later bindings therefore never overwrite the source scene.
    if (!std::exchange(wasBound, true) && scene && !isInstance) sourceScene = scene->Name();
    Owner().SetLayer(layer);
    Disable();
    // Off before it is assigned to the manager, so a window that was active in its scene starts
    // out hidden.
    Owner().SetActive(false);
    parentHierarchy = &hierarchy;
    // Without a rectangle of its own, its children would have nothing to anchor to.
    engine::Rectangle::Of(Owner());
    hierarchy.AssignWindow(*this);
    if (resetWindowPosition) Owner().SetLocalPosition({});
    // The window was switched off above, so a search without inactive objects would miss its
    // stretches.
    for (const auto& stretch : Owner().GetAllInChildren<SafeAreaStretch>(engine::Inactive::Include)) {
        stretch->Apply(alternativeCanvas, hierarchy.IsShrankToSafeArea());
    }
    if (IsPoolOrigin()) Core::UI()->GetWindowsPools().GetOrCreateWindowPool(*this);
}

// The group has to exist before SetInteractive, which does nothing without one. Input starts off
// blocked, matching the cleared `isEnabled`.
void Window::InitializeInternal() {
    UIElement::InitializeInternal();
    if (!CanvasGroup()) Owner().Add<engine::CanvasGroup>();
    SetInteractive(false);
}

// Takes a destroyed window out of the manager. At shutdown that is skipped, and the manager itself
// may already be null.
void Window::OnDestroy() {
    if (engine::Application::Current().IsQuitting() || !parentHierarchy) return;
    if (const auto windows = Core::UI()) windows->UnregisterWindow(this);
}

// An unregistered window has nothing to drop, so its callback runs at once.
void Window::Drop(Callback callback) {
    LogElementEvent("Drop requested.");
    if (parentHierarchy) {
        parentHierarchy->DropWindow(*this, callback);
    } else if (callback) {
        callback();
    }
}

void Window::DropInternal(const Callback& callback) {
    const auto call = std::make_shared<Internal::HideCallArgs>();
    call->skipQueue = true;
    call->triggerHierarchyEvents = false;
    // Given for both outcomes, so whoever waits for the drop goes on even when the hide fails.
    call->AddCallbacks(callback, callback);
    HideInternal(call);
}

// The same call object travels on to the instance, so the caller's callbacks report on that
// instance and not on the origin.
void Window::ShowInternal(ShowCall call) {
    if (parentHierarchy && IsPoolOrigin()) {
        NewInstance()->ShowInternal(call);
    } else {
        UIElement::ShowInternal(call);
    }
}

// With instances A and B in use, in that order, hiding the origin hides B. With none in use it
// throws, and the call is neither queued nor finished.
void Window::HideInternal(HideCall call) {
    if (!parentHierarchy || !IsPoolOrigin()) {
        UIElement::HideInternal(call);
    } else if (const engine::Ref<Window> instance = LastInstance()) {
        instance->HideInternal(call);
    } else {
        throw std::invalid_argument(
            "Methods of a window using pooling cannot be used while there are no active instances.");
    }
}

void Window::HideSuccessful(HideCall call) {
    // Tested before the base step, which clears `running`; without it an outdated call would still
    // report the window as hidden.
    if (!IsRunning(*call)) return;
    // Kept in a local because OnHidden, run by the base step, may unregister the window.
    const engine::Ref<Hierarchy> hierarchy = parentHierarchy;
    UIElement::HideSuccessful(call);
    if (hierarchy) hierarchy->WindowWasHidden(*this);
}

// While a modal window holds the lock, the request is dropped and not remembered, unless the
// arguments override the lock.
void Window::EnableInternal(Internal::EnableCallArgs args) {
    LogElementEvent("Internal Enable call");
    if (parentHierarchy && parentHierarchy->IsLockedByModal() && !args.overrideHierarchyLock) {
        LogElementEvent("Enable could not be executed because of current hierarchy state.");
    } else {
        UIElement::EnableInternal(args);
    }
}

void Window::OnWillShow() {
    // Before the events, so that listeners find the render queue updated.
    if (parentHierarchy && IsInTransition()) parentHierarchy->UpdateRenderQueue(*this);
    UIElement::OnWillShow();
    Announce(&WindowEvents::WindowWillShow);
    LogFocusTransitionStart(*this);
    LogElementEvent("Will show");
}

void Window::OnShown() {
    UIElement::OnShown();
    Announce(&WindowEvents::WindowShown);
    LogElementEvent("Shown");
}

void Window::OnWillHide() {
    UIElement::OnWillHide();
    Announce(&WindowEvents::WindowWillHide);
    LogFocusTransitionStart(*this);
    LogElementEvent("Will hide");
}

void Window::OnHidden() {
    UIElement::OnHidden();
    // Hidden is tested again because a listener may have shown the instance anew; it then stays
    // registered.
    if (isInstance && parentHierarchy && IsHidden()) Core::UI()->UnregisterWindow(this);
    LogElementEvent("Hidden");
}

void Window::OnEnabled() {
    // Input is switched before the events, so listeners see the state they are told about.
    SetInteractive(true);
    Announce(&WindowEvents::WindowEnabled);
    UIElement::OnEnabled();
    LogElementEvent("Enabled");
}

void Window::OnDisabled() {
    SetInteractive(false);
    Announce(&WindowEvents::WindowDisabled);
    UIElement::OnDisabled();
    LogElementEvent("Disabled");
}

void Window::Announce(engine::Event<Window&> WindowEvents::*event) {
    if (parentHierarchy) (parentHierarchy->Events().*event).Raise(*this);
}

// Both settings change together, so a disabled window neither reacts to the pointer nor catches
// it.
void Window::SetInteractive(bool interactive) {
    if (const auto group = CanvasGroup()) {
        group->SetInteractable(interactive);
        group->SetCatchesPointer(interactive);
    }
}

engine::Ref<Window> Window::NewInstance() {
    return IsPoolOrigin() ? Core::UI()->GetWindowsPools().GetPooledWindowInstance(*this) : this;
}

// Empty when the pool has no instance in use, which HideInternal turns into its exception.
engine::Ref<Window> Window::LastInstance() {
    if (!IsPoolOrigin()) return this;
    const auto& instances = Core::UI()->GetWindowsPools().GetOrCreateWindowPool(*this).InstancesInUse();
    return instances.empty() ? nullptr : instances.back();
}

void Window::LogElementEvent(std::string_view message) const {
    Log::InfoFormat("[ui] Window '{0}' -- '{1}'.", key, message);
}

}  // namespace Halvenir::UI
