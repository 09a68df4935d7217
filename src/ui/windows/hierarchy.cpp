#include "ui/windows/hierarchy.h"

#include <algorithm>

#include "core/log.h"
#include "engine/canvas/pointer.h"
#include "engine/runtime/log.h"

namespace Halvenir::UI {

namespace {

/// Answers whether it was there.
template <class T>
bool Erase(std::vector<engine::Ref<T>>& list, const Window* window) {
    return std::erase_if(list, [&](const engine::Ref<T>& entry) { return entry.Get() == window; }) > 0;
}

std::pair<int, int> DrawingOrder(const Window& window) {
    return {window.RenderLayer(), window.RenderOffset()};
}

}  // namespace

bool Hierarchy::IsValidWindowKey(std::string_view key) const {
    if (key.empty()) {
        Log::Error("[ui] A window key is null or empty.");
        return false;
    }
    if (GetWindow(key)) {
        Log::ErrorFormat("[ui] A window with key {0} is already registered in hierarchy.", key);
        return false;
    }
    return true;
}

void Hierarchy::AddWindow(Window& window) {
    windows.push_back(&window);
}

void Hierarchy::RemoveWindow(Window& window) {
    if (!Erase(windows, &window)) return;
    TakeOut(window);
    window.parentHierarchy = nullptr;
    AssignWindow(window);
    // The queue waits, so that no other window starts before the books are in order again.
    commands.Lock();
    commands.AbortTasksOf(window);
    window.AbortTransition();
    Unlock(window);
    window.TryDeinitialize();
    FocusTop();
    commands.Unlock();
}

engine::Ref<Window> Hierarchy::GetWindow(std::string_view key) const {
    const auto found =
        std::ranges::find_if(windows, [&](const auto& window) { return window && window->Key() == key; });
    return found == windows.end() ? nullptr : *found;
}

void Hierarchy::Validate() {
    Erase(windows, nullptr);
    Erase(visibleWindows, nullptr);
    Erase(focusStack, nullptr);
}

void Hierarchy::TakeOut(Window& window) {
    Validate();
    if (auto* focusable = dynamic_cast<FocusableWindow*>(&window)) focusable->isFocused = false;
    Erase(focusStack, &window);
    history.Remove(window);
    if (Erase(visibleWindows, &window)) ArrangeWindows();
}

void Hierarchy::UpdateRenderQueue(Window& window) {
    Validate();
    Erase(visibleWindows, &window);
    const auto isAbove = [&](const auto& other) { return DrawingOrder(*other) > DrawingOrder(window); };
    visibleWindows.insert(std::ranges::find_if(visibleWindows, isAbove), &window);
    ArrangeWindows();
}

void Hierarchy::WindowWasHidden(Window& window) {
    // A callback of the hide may have shown it again, or a pool may have taken it back.
    if (window.IsHidden() && window.parentHierarchy) {
        Validate();
        Erase(visibleWindows, &window);
        AssignWindow(window);
        ArrangeWindows();
    }
    engine::Contain(window.Name(), [&] { events.WindowHidden.Raise(window); });
}

engine::Ref<FocusableWindow> Hierarchy::CurrentFocusedWindow() const {
    return focusStack.empty() ? nullptr : focusStack.back();
}

bool Hierarchy::IsFocusInTransition() const {
    return std::ranges::any_of(windows, [](const engine::Ref<Window>& window) {
        return window && window->IsInTransition() && window.As<FocusableWindow>();
    });
}

bool Hierarchy::IsComingUpOver(engine::Vec2 pixel) const {
    const engine::Ref<engine::Object> hit = engine::PointerRouter::HitAt(pixel);
    const Window* under = nullptr;
    for (engine::Ref<engine::Object> object = hit; object && !under; object = object->Parent()) {
        under = object->Get<Window>().Get();
    }
    // Other canvases are not the windows' to arrange.
    if (hit && !under) return false;
    const auto drawingIndex = [&](const Window& window) {
        return std::ranges::find(visibleWindows, &window, [](const auto& each) { return each.Get(); }) -
               visibleWindows.begin();
    };
    // The heads-up windows of the lowest layer belong to the run, and its steering must not wait for them.
    const auto comesOver = [&](const UIElement& element, bool isDrawn) {
        const auto* window = dynamic_cast<const Window*>(&element);
        if (!window || window == under || window->RenderLayer() <= HudWindow::PlayfieldLayer) return false;
        if (!under) return true;
        // One that waits for its turn will go above all of its layer.
        return isDrawn ? drawingIndex(*window) > drawingIndex(*under) : window->RenderLayer() >= under->RenderLayer();
    };
    const auto isComingUp = [&](const engine::Ref<Window>& window) {
        return window && window->IsShowing() && comesOver(*window, true);
    };
    return std::ranges::any_of(windows, isComingUp) ||
           commands.HasShowWaiting([&](const UIElement& element) { return comesOver(element, false); });
}

void Hierarchy::Focus(FocusableWindow& window) {
    Validate();
    const engine::Ref<FocusableWindow> top = CurrentFocusedWindow();
    Erase(focusStack, &window);
    const auto isStronger = [&](const auto& other) { return other->HierarchyPower() > window.HierarchyPower(); };
    focusStack.insert(std::ranges::find_if(focusStack, isStronger), &window);
    if (top && !isStronger(top)) NotifyUnfocused(*top);
    FocusTop();
}

void Hierarchy::Unfocus(FocusableWindow& window) {
    const bool wasTop = CurrentFocusedWindow() == &window;
    if (!Erase(focusStack, &window)) {
        Log::WarningFormat(
            "[ui] Window {0} send a request to un-focus itself, but it is not present in the focus queue",
            window.Key());
    } else if (wasTop) {
        NotifyUnfocused(window);
        FocusTop();
    }
}

void Hierarchy::FocusTop() {
    const engine::Ref<FocusableWindow> top = CurrentFocusedWindow();
    if (!top || top->IsFocused()) return;
    FocusableWindow& window = *top;
    engine::Contain(window.Name(), [&] {
        window.Focus();
        events.WindowFocused.Raise(window);
    });
}

void Hierarchy::NotifyUnfocused(FocusableWindow& window) {
    engine::Contain(window.Name(), [&] {
        window.Unfocus();
        events.WindowUnfocused.Raise(window);
    });
}

engine::Ref<Window> Hierarchy::HideCurrentFocusedWindow() {
    const engine::Ref<FocusableWindow> top = CurrentFocusedWindow();
    if (!top) return nullptr;
    const auto past = history.Windows();
    engine::Ref<Window> next;
    if (past.size() > 1 && past.back() == top) {
        next = past[past.size() - 2];
    } else if (focusStack.size() > 1) {
        next = focusStack[focusStack.size() - 2];
    }
    top->Hide();
    return next;
}

void Hierarchy::DropWindow(Window& window, const Callback& callback) {
    commands.Lock();
    const auto finish = [self = engine::Ref(this), dropped = engine::Ref(&window), callback] {
        if (self) self->FinishDrop(dropped);
        if (callback) callback();
    };
    if (window.IsUpOrComing()) {
        window.DropInternal(finish);
    } else {
        finish();
    }
}

void Hierarchy::FinishDrop(engine::Ref<Window> window) {
    if (window && !window->IsUpOrComing()) {
        // A hide that has only just begun must not look for the window in the history any more.
        if (auto* hide = dynamic_cast<Internal::HideCallArgs*>(window->running.get()))
            hide->triggerHierarchyEvents = false;
        TakeOut(*window);
    }
    commands.Unlock();
    // Of several drops at once, the last brings the history back.
    if (const auto top = commands.IsLocked() ? nullptr : history.Top()) {
        if (top->IsHidden()) {
            top->Show();
        } else if (top->IsVisible()) {
            top->Enable();
        }
    }
    FocusTop();
}

void Hierarchy::Lock(Window& holder) {
    const bool wasLocked = IsLockedByModal();
    Erase(lockHolders, &holder);
    lockHolders.push_back(&holder);
    if (!wasLocked) {
        Log::Info("[ui] Locked.");
        for (const engine::Ref<Window>& window : std::vector(visibleWindows)) {
            if (window && IsLockedByModal()) window->DisableInternal({Internal::EnableCallType::UiLock});
        }
    }
    if (const auto modal = CurrentFocusedWindow().As<ModalWindow>()) modal->Disable();
}

void Hierarchy::Unlock(Window& holder) {
    if (!Erase(lockHolders, &holder)) return;
    if (!IsLockedByModal()) {
        Log::Info("[ui] Unlocked.");
        for (const engine::Ref<Window>& window : std::vector(visibleWindows)) {
            if (window && !window->IsHidden()) window->EnableInternal({Internal::EnableCallType::UiLock});
        }
    }
    if (const auto modal = CurrentFocusedWindow().As<ModalWindow>()) modal->Enable();
}

}  // namespace Halvenir::UI
