#pragma once

#include <string>

#include "ui/windows/ui_element.h"

namespace engine {
class Canvas;
class CanvasGroup;
}  // namespace engine

namespace Halvenir::UI {

struct WindowEvents;

/// An element with a unique key and a place in the drawing order. Screens derive from one of the kinds in
/// window_kinds.h. Its object carries a canvas group, through which it is enabled and disabled.
class Window : public UIElement, public virtual IWindow {
public:
    static void Describe(engine::Type<Window>& type);

    /// With the old key and the new one.
    engine::Event<const std::string&, const std::string&> KeyChanged;

    const std::string& Key() const final { return key; }
    /// An empty key, or one that is taken, is logged and refused.
    void SetKey(const std::string& newKey);
    void SetKeyInternal(std::string newKey);
    virtual const std::string& Group() const { return groupIdentifier; }
    /// The kind of canvas that it asks for; empty for the main one.
    const std::string& AlternativeCanvas() const { return alternativeCanvas; }
    /// The scene whose unloading destroys it; empty for a window that came from a template.
    const std::string& SourceScene() const { return sourceScene; }
    void ClearSourceScene() { sourceScene.clear(); }
    engine::Ref<engine::Canvas> Canvas() const;
    engine::Ref<engine::CanvasGroup> CanvasGroup() const;

    int HierarchyPower() const override { return 1; }
    /// Windows are drawn by layer, then by offset, then in the order of their showing.
    virtual int RenderLayer() const { return 0; }
    virtual int RenderOffset() const { return 0; }

    /// Hides it at once and takes it out of the focus stack and the history.
    void Drop(Callback callback = {});

    bool UsesWindowPool() const { return useWindowPool; }
    /// True for a copy that a window pool made.
    bool IsInstance() const { return isInstance; }
    /// An origin is never shown itself: each show takes a copy from its pool, and each hide hides the latest.
    bool IsPoolOrigin() const { return useWindowPool && !isInstance; }
    /// A window that is no pool origin gives itself.
    template <class T = Window>
    engine::Ref<T> GetNewWindowInstance() {
        return NewInstance().As<T>();
    }
    template <class T = Window>
    engine::Ref<T> GetLastWindowInstance() {
        return LastInstance().As<T>();
    }

protected:
    void OnWillShow() override;
    void OnShown() override;
    void OnWillHide() override;
    void OnHidden() override;
    void OnEnabled() override;
    void OnDisabled() override;
    /// Unregisters it. An override must call this; `Deinitialize` is the place to clean up.
    void OnDestroy() override;

    void ShowInternal(ShowCall call) override;
    void HideInternal(HideCall call) override;
    void HideSuccessful(HideCall call) override;
    void EnableInternal(Internal::EnableCallArgs args) override;
    void InitializeInternal() override;
    void LogElementEvent(std::string_view message) const override;

private:
    friend class Hierarchy;
    friend class UIService;
    friend class WindowPool;

    void BindToHierarchy(Hierarchy& hierarchy, int layer, bool resetWindowPosition);
    void DropInternal(const Callback& callback);
    void Announce(engine::Event<Window&> WindowEvents::*event);
    void SetInteractive(bool interactive);
    engine::Ref<Window> NewInstance();
    engine::Ref<Window> LastInstance();

    std::string alternativeCanvas;
    std::string groupIdentifier;
    std::string key;
    bool useWindowPool = false;

    bool isInstance = false;
    bool wasBound = false;
    std::string sourceScene;
};

/// Marks an object of a scene below which the window manager finds windows to register.
class WindowGroup : public engine::Component {};

/// Marks an object of a scene that only serves to lay its windows out. It is destroyed once they are registered.
class PurgeableUIHierarchy : public engine::Component {};

}  // namespace Halvenir::UI
