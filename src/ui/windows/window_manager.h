/*
 * Serves windows to the rest of the program through one service with several interfaces: a general
 * one, and narrower ones for focus and for windows with a fixed role. Windows come in by
 * registration and are then addressed by key or by reference. Answers about history, focus and the
 * safe area are passed on from the hierarchy, while copies of windows come from the pools held
 * beside it.
 */
#pragma once

#include <memory>

#include "core/services/core_links.h"
#include "ui/canvases/ui_config_node.h"
#include "ui/windows/hierarchy.h"
#include "ui/windows/window_pools.h"

namespace Halvenir::UI {

/// Owns the object "Core UI" with its camera and canvases, finds and loads windows, and watches the back key.
class UIService final : public AsyncCoreService, public IUIService, public IWindowFocus, public IWindowRoles {
public:
    static void Describe(engine::Type<UIService>& type);

    using IUIService::GetWindow;
    using IUIService::GetWindows;
    using IUIService::UnloadAndUnregisterWindow;

    // Follows the pointer unchecked, so call it only while the hierarchy exists. The hierarchy
    // queries below test the pointer first and can be asked earlier.
    Hierarchy& GetHierarchy() const { return *hierarchy; }

    engine::Ref<engine::Camera> Camera() const override;
    // Answers 0 while there is no configuration node.
    int Layer() const override { return configNode ? configNode->uiLayer : 0; }
    // False means either "no" or "no hierarchy yet", here and in the next two queries. The pointer
    // has to be tested first, since && then stops before following a null.
    bool IsShrankToSafeArea() const override { return hierarchy && hierarchy->IsShrankToSafeArea(); }
    bool IsHistoryInTransition() const override { return hierarchy && hierarchy->History().IsInTransition(); }
    bool IsFocusInTransition() const override { return hierarchy && hierarchy->IsFocusInTransition(); }
    WindowsPools& GetWindowsPools() override { return windowsPools; }

    void LookForNewWindows() override;
    void RegisterWindow(engine::Ref<Window> window) override;
    void UnregisterWindow(engine::Ref<Window> window) override;
    engine::Ref<Window> LoadAndRegisterWindow(std::string_view resourcesPath, const std::string& overrideKey) override;
    void UnloadAndUnregisterWindow(engine::Ref<Window> window) override;

    // Calls the overload that takes a window type. The using declaration above keeps it visible,
    // as this override would otherwise hide the base's functions of the same name.
    std::vector<engine::Ref<Window>> GetWindows() const override { return GetWindows<Window>(); }
    engine::Ref<Window> GetWindow(std::string_view key) const override;
    engine::Ref<Window> ShowWindow(std::string_view key) override;
    engine::Ref<Window> HideWindow(std::string_view key) override;
    void DropWindowsFromGroup(std::string_view groupKey) override;

    engine::Ref<FocusableWindow> GetCurrentFocusedWindow() const override;
    engine::Ref<Window> HideCurrentFocusedWindow() override;
    engine::Ref<StandardWindow> GetTopHistoryWindow() const override;
    std::vector<engine::Ref<StandardWindow>> GetWindowsHistory() const override;
    void PushWindowToHistory(std::string_view windowKey) override;
    void RemoveWindowFromHistory(engine::Ref<StandardWindow> window) override;

    bool OfferBackRequestToFocusedWindow() override;
    // Does the same as HideCurrentFocusedWindow, for callers with no use for the window it
    // returns.
    void HideFocusedWindow() override { HideCurrentFocusedWindow(); }
    engine::Ref<PredefinedWindows::ILoadingWindow> FindLoadingWindow() override;
    engine::Ref<PredefinedWindows::IActivityWindow> FindActivityWindow() override;
    void CleanUpCanvases() override;

private:
    void OnInitialize(std::function<void(bool)> callback) override;
    void OnDeinitialize(std::function<void()> callback) override;
    const std::vector<engine::Ref<Window>>& RegisteredWindows() const override;

    void CreateUI();
    void SubscribeToNewWindows();
    void SubscribeToBackKey();
    void Register(Window& window);
    void OnSceneUnloaded(const std::string& sceneName);

    // Members are destroyed from the last one up, so the pools and then the hierarchy go before
    // this share of the node is given up.
    std::shared_ptr<Configuration::UIConfigNode> configNode;
    engine::Ref<engine::Object> sceneObject;
    engine::Ref<engine::Camera> ownCamera;
    /// Null until the service is initialized, when other services can already reach it.
    std::unique_ptr<Hierarchy> hierarchy;
    WindowsPools windowsPools;
};

/// What configurable events, and the controls on its object, can ask of the window manager.
class UICommands : public engine::Component {
public:
    static void Describe(engine::Type<UICommands>& type);

    // Static, so a caller needs just the key and no component.
    static void ShowWindow(const std::string& windowKey);
    static void HideWindow(const std::string& windowKey);
};

}  // namespace Halvenir::UI
