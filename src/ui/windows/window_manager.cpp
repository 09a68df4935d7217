/*
 * Runs the window service: it builds the UI root and the hierarchy, finds or loads windows,
 * registers them and takes them down again. Windows come from templates, by path, or from groups
 * in scenes, which are searched when a configured event fires. Both ways meet in Register, which
 * checks the key, adds the window to the hierarchy and binds it. The source scene of a window
 * decides who may destroy it: the unloading of that scene, or an explicit unload once it is empty.
 * Queries and show or hide requests pass to the hierarchy, and many of them answer with nothing
 * while there is none.
 */
#include "ui/windows/window_manager.h"

#include "core/config/config.h"
#include "core/core.h"
#include "core/exceptions.h"
#include "core/host/frame_hook_host.h"
#include "core/host/platform.h"
#include "core/log.h"
#include "core/services/service_attributes.h"
#include "core/utility/extension_methods.h"
#include "engine/canvas/pointer.h"
#include "engine/content/assets.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scenes.h"
#include "states/state_service.h"
#include "ui/canvases/canvas_hierarchy.h"
#include "ui/canvases/canvas_utility.h"

namespace Halvenir::UI {

using Configuration::StateEvent;
using Configuration::UIConfigNode;

namespace {

// Only these five codes can serve as the back key. For another one, say 65 for 'A', the result is
// empty and SubscribeToBackKey leaves the key unwatched.
std::optional<engine::Key> KeyWithCode(int asciiCode) {
    switch (asciiCode) {
        case UIConfigNode::EscapeKeyCode: return engine::Key::Escape;
        case '\b': return engine::Key::Backspace;
        case '\r': return engine::Key::Enter;
        case ' ': return engine::Key::Space;
        case '\x7f': return engine::Key::Delete;
        default:
            Log::WarningFormat("[ui] The key with code {0} can't be the back key.", asciiCode);
            return std::nullopt;
    }
}

}  // namespace

void IUIService::Describe(engine::Type<IUIService>& type) {
    type.Interface().Base<IAsyncCoreService>();
    type.Attribute(ServiceTypeKeyAttribute{"servicesFacade/servicesConfig/uiModuleType", "Halvenir.UI.UIService"});
    type.Attribute(Initialization::ServiceInitializationConfigurationAttribute{true});
}

void UIService::Describe(engine::Type<UIService>& type) {
    type.Base<AsyncCoreService>().Base<IUIService>().FormerName("Halvenir.UI.UIModule");
    type.Attribute(RequiredServicesAttribute{{"Halvenir.Engine.IFrameHookHostService"}});
    type.Attribute(InitializeAfterServicesAttribute{
        {"Halvenir.Logging.ILoggerConfiguratorService", "Halvenir.Localization.ILocalizationService"}});
}

// The order matters: CreateUI reads the configuration node, and the preloaded windows need the
// hierarchy that CreateUI makes. Success is reported last, when the events are subscribed too.
void UIService::OnInitialize(std::function<void(bool)> callback) {
    Log::Info("[ui] Starting Initialization of UI service...");
    windowsPools.Initialize();
    configNode = Core::Config()->GetConfigNode<UIConfigNode>(UIConfigNode::ConfigKey);
    CreateUI();
    for (const std::string& path : configNode->predefinedWindowsConfiguration.preloadedWindowsTemplatesPaths) {
        LoadAndRegisterWindow(path, {});
    }
    SubscribeToNewWindows();
    engine::Scenes::Unloaded.Add(this, &UIService::OnSceneUnloaded);
    SubscribeToBackKey();
    callback(true);
}

void UIService::CreateUI() {
    sceneObject = engine::Object::Create("Core UI");
    sceneObject->SetLayer(Layer());
    sceneObject->SetPosition(configNode->instantiateAtPosition);
    // The root outlives scene changes, and with it what is placed below it.
    engine::Scenes::KeepAcrossLoads(*sceneObject);
    // Must precede the making of the home below, because Camera() falls back to the main camera
    // while there is no camera of its own.
    if (configNode->mainCanvas.renderMode == engine::CanvasMode::Camera) {
        ownCamera = CanvasUtility::CreateUiCamera(*configNode, sceneObject);
    }
    const CanvasHome home{sceneObject, Camera(), configNode};
    if (configNode->useCanvasHierarchy) {
        hierarchy = std::make_unique<CanvasHierarchy>(*this, home);
    } else {
        hierarchy = std::make_unique<TransformHierarchy>(*this, home);
    }
    // A tap must not fall through a popup that is still coming up onto the screen that it covers.
    engine::PointerRouter::HoldNewPressesWhile([books = engine::Ref<Hierarchy>(hierarchy.get())](engine::Vec2 pixel) {
        // The reference empties when OnDeinitialize releases the hierarchy, and from then on no
        // press is held.
        return books && books->IsComingUpOver(pixel);
    });
}

// Without a state service only scene loads can be followed, so that branch is taken whatever the
// configuration says. The search then also runs once when the core, or the state service if there
// is one, reports that it has started.
void UIService::SubscribeToNewWindows() {
    const auto lookOn = [this](auto& event) { event.Add(this, &UIService::LookForNewWindows); };
    const auto states = Core::States();
    if (!states || configNode->lookForNewWindowsEvent == StateEvent::SceneLoad) {
        lookOn(states ? states->StartSucceeded : Core::InitializationSucceeded);
        lookOn(engine::Scenes::Loaded);
    } else if (configNode->lookForNewWindowsEvent == StateEvent::StateChange) {
        lookOn(states->ActiveStateChanged);
    } else if (configNode->lookForNewWindowsEvent == StateEvent::StateLoad) {
        lookOn(states->StateWasLoaded);
    } else {
        throw std::out_of_range("lookForNewWindowsEvent");
    }
}

void UIService::SubscribeToBackKey() {
    // On these platforms the key is fixed to Escape and has a switch of its own; elsewhere both
    // the switch and the key come from the configuration.
    const bool isPhone = Platform::Current() == Platform::Android || Platform::Current() == Platform::Amazon;
    if (!(isPhone ? configNode->enableBackWithSystemButton : configNode->enableBack)) return;
    const auto key = KeyWithCode(isPhone ? UIConfigNode::EscapeKeyCode : configNode->standaloneBackKeyCode);
    if (!key) return;
    // Polled on each frame update. A press only requests a back step from the core, which leaves
    // the decision about it outside this handler.
    Core::FrameHookHost()->Update.Add(this, [key] {
        if (engine::Input::WasPressed(*key)) Core::RequestBack();
    });
}

// Takes things down in the reverse of their dependence: first the events that could bring in new
// windows, then the windows, then the pools and the hierarchy that unregistering them uses, and
// the root object last.
void UIService::OnDeinitialize(std::function<void()> callback) {
    engine::Scenes::Loaded.RemoveAll(this);
    engine::Scenes::Unloaded.RemoveAll(this);
    Core::InitializationSucceeded.RemoveAll(this);
    // Removes from all the events that SubscribeToNewWindows may have chosen, so the choice need
    // not be remembered.
    if (const auto states = Core::States()) {
        states->StartSucceeded.RemoveAll(this);
        states->ActiveStateChanged.RemoveAll(this);
        states->StateWasLoaded.RemoveAll(this);
    }
    // Nothing more is to be shown, whatever the removals set off.
    hierarchy->Commands().Lock();
    for (const engine::Ref<Window>& window : GetWindows()) {
        // Unloading one window may have taken others with it, so each is checked again. During
        // shutdown the windows are left alone.
        if (!window || Core::IsShuttingDown()) continue;
        if (!window->SourceScene().empty()) {
            Log::WarningFormat(
                "Unloading window '{0}' while deinitializing '{1}' which has a source scene: '{2}'. Unload the scene "
                "before deinitializing Core.",
                window->Key(), "UIService", window->SourceScene());
        }
        window->ClearSourceScene();
        UnloadAndUnregisterWindow(window);
    }
    Core::FrameHookHost()->Update.RemoveAll(this);
    windowsPools.Deinitialize();
    hierarchy = nullptr;
    if (sceneObject) sceneObject->Destroy();
    callback();
}

engine::Ref<engine::Camera> UIService::Camera() const {
    return ownCamera ? ownCamera : engine::Camera::Main();
}

// Registers all the windows before it initializes the first, so that one can already find the
// others by key while it initializes.
void UIService::LookForNewWindows() {
    std::vector<engine::Ref<Window>> found;
    for (const auto& group : engine::Scenes::FindAll<WindowGroup>()) {
        for (const auto& window : ExtensionMethods::GetFirstComponents<Window>(group->Owner())) {
            // A group inside another finds some of the same windows.
            if (std::ranges::count(found, window) == 0) found.push_back(window);
        }
        // Removes the marker at once, so the next search does not come upon the same group again.
        group->DestroyNow();
    }
    for (const auto& window : found) Register(*window);
    for (const auto& window : found) {
        // The initialization of an earlier window may have destroyed this one.
        if (window) window->TryInitialize();
    }
    for (const auto& scaffolding : engine::Scenes::FindAll<PurgeableUIHierarchy>()) scaffolding->Owner().Destroy();
}

void UIService::Register(Window& window) {
    if (!hierarchy) throw std::logic_error("The window manager is not initialized.");
    // An empty or taken key ends the registration here, before the window is added or bound.
    if (!hierarchy->IsValidWindowKey(window.Key())) return;
    hierarchy->AddWindow(window);
    window.BindToHierarchy(*hierarchy, Layer(), configNode->resetWindowPositionAtInit);
    Log::InfoFormat("[ui] Registered a window with key \"{0}\"", window.Key());
}

void UIService::RegisterWindow(engine::Ref<Window> window) {
    if (!window) return;
    Register(*window);
    window->TryInitialize();
}

// Gives null for an empty path, a missing file, a template without a window, or a key that is
// refused. The key is checked on the template, before a copy is made, so a refusal leaves no stray
// object behind.
engine::Ref<Window> UIService::LoadAndRegisterWindow(std::string_view resourcesPath, const std::string& overrideKey) {
    if (resourcesPath.empty()) return nullptr;
    if (!engine::Assets::Exists(resourcesPath)) {
        Log::WarningFormat("[ui] Template loaded from path \"{0}\" is null.", resourcesPath);
        return nullptr;
    }
    const engine::Ref<Window> original = engine::Assets::LoadTemplate(resourcesPath)->Get<Window>();
    if (!original) {
        Exceptions::Throw(std::invalid_argument(
            fmt::format("Template in the path \"{0}\" does not have Window component", resourcesPath)));
        return nullptr;
    }
    // An override lets one template serve several windows: loading it twice with the overrides "a"
    // and "b" registers two windows, where its own key would be refused the second time.
    const std::string& key = overrideKey.empty() ? original->Key() : overrideKey;
    if (hierarchy && !hierarchy->IsValidWindowKey(key)) {
        // The file is named, since the fault is usually in the template; a window without a key is told as such.
        Exceptions::Throw(std::invalid_argument(
            key.empty() ? fmt::format("{0}.json: the window has no \"key\"", resourcesPath)
                        : fmt::format("Window with key '{0}' is already registered in the hierarchy ({1}.json)", key,
                                      resourcesPath)));
        return nullptr;
    }
    const engine::Ref<Window> window = engine::Instantiate(original);
    window->Owner().SetName(original->Name());
    // Set before the registration, which checks the window by its key.
    if (!overrideKey.empty()) window->SetKeyInternal(overrideKey);
    RegisterWindow(window);
    // A loaded window belongs to no scene. With a scene name left on it, OnSceneUnloaded could
    // destroy it and UnloadAndUnregisterWindow would refuse it.
    window->ClearSourceScene();
    window->Owner().SetLocalScale(engine::Vec3(1));
    return window;
}

void UIService::UnregisterWindow(engine::Ref<Window> window) {
    if (!window) {
        Log::Error("Window to unregister is null");
        return;
    }
    Window& leaving = *window;
    if (hierarchy) hierarchy->RemoveWindow(leaving);
    // RemoveWindow may destroy the window, so the reference is tested again before `leaving` is
    // used. The pool is released only if the window has really left its hierarchy.
    if (window && leaving.UsesWindowPool() && !leaving.ParentHierarchy()) windowsPools.ReleasePooledWindow(leaving);
}

// Refuses a window that still belongs to a scene. OnSceneUnloaded and OnDeinitialize therefore
// clear the source scene before they call this.
void UIService::UnloadAndUnregisterWindow(engine::Ref<Window> window) {
    if (window && !window->SourceScene().empty()) {
        Log::ErrorFormat(
            "Can't unload window '{0}' because it's bound to a scene. If you want to unregister window that manually "
            "register use 'UnregisterWindow'.",
            window->Key());
        return;
    }
    UnregisterWindow(window);
    // Unregistering may already have destroyed the window.
    if (window) window->Owner().Destroy();
}

void UIService::OnSceneUnloaded(const std::string& sceneName) {
    // The queue waits, or it would show a window whose turn to go has not come yet.
    hierarchy->Commands().Lock();
    for (const engine::Ref<Window>& window : GetWindows()) {
        if (!window || window->SourceScene() != sceneName) continue;
        window->ClearSourceScene();
        UnloadAndUnregisterWindow(window);
    }
    hierarchy->Commands().Unlock();
}

const std::vector<engine::Ref<Window>>& UIService::RegisteredWindows() const {
    // Gives callers a valid reference to an empty list before initialization and after
    // deinitialization.
    static const std::vector<engine::Ref<Window>> none;
    return hierarchy ? hierarchy->Windows() : none;
}

engine::Ref<Window> UIService::GetWindow(std::string_view key) const {
    return hierarchy ? hierarchy->GetWindow(key) : nullptr;
}

// Returns the window that was found, or null for an unknown key. Show is a request, so a window
// that is returned is not necessarily visible yet.
engine::Ref<Window> UIService::ShowWindow(std::string_view key) {
    const engine::Ref<Window> window = GetWindow(key);
    if (window) window->Show();
    return window;
}

engine::Ref<Window> UIService::HideWindow(std::string_view key) {
    const engine::Ref<Window> window = GetWindow(key);
    if (window) window->Hide();
    return window;
}

void UIService::DropWindowsFromGroup(std::string_view groupKey) {
    for (const engine::Ref<Window>& window : GetWindows()) {
        // Dropping one window can remove another, so each reference is tested first.
        if (window && window->Group() == groupKey) window->Drop();
    }
}

engine::Ref<FocusableWindow> UIService::GetCurrentFocusedWindow() const {
    return hierarchy ? hierarchy->CurrentFocusedWindow() : nullptr;
}

engine::Ref<Window> UIService::HideCurrentFocusedWindow() {
    return hierarchy ? hierarchy->HideCurrentFocusedWindow() : nullptr;
}

// True means that the window has dealt with the request itself; false leaves the back step to the
// caller.
bool UIService::OfferBackRequestToFocusedWindow() {
    const auto handler = GetCurrentFocusedWindow().As<IBackRequestHandler>();
    if (!handler) return false;
    handler->ProcessBackRequest();
    return true;
}

engine::Ref<StandardWindow> UIService::GetTopHistoryWindow() const {
    return hierarchy ? hierarchy->History().Top() : nullptr;
}

std::vector<engine::Ref<StandardWindow>> UIService::GetWindowsHistory() const {
    return hierarchy ? hierarchy->History().Windows() : std::vector<engine::Ref<StandardWindow>>();
}

// Changes only the order of the history and shows nothing. An unknown key, or a window that is not
// a standard one, is logged and ignored.
void UIService::PushWindowToHistory(std::string_view windowKey) {
    const engine::Ref<Window> window = GetWindow(windowKey);
    if (!window) {
        Log::ErrorFormat("Can't push window '{0}' to the history, because it can't be found in Core!", windowKey);
    } else if (const auto standard = window.As<StandardWindow>()) {
        // The hierarchy needs no check here, since GetWindow finds nothing without one.
        hierarchy->History().Add(*standard);
    } else {
        Log::ErrorFormat("Can't push window '{0}' to the history, because it's not valid history trigger", windowKey);
    }
}

void UIService::RemoveWindowFromHistory(engine::Ref<StandardWindow> window) {
    if (!hierarchy || !window) return;
    hierarchy->History().Remove(*window);
    // A window that has left the history has nothing to come back to.
    hierarchy->Commands().CancelReturnOf(*window);
}

engine::Ref<PredefinedWindows::ILoadingWindow> UIService::FindLoadingWindow() {
    // Looked up by interface and not by key, so a project can give its own window any key.
    return GetWindow<PredefinedWindows::ILoadingWindow>();
}

engine::Ref<PredefinedWindows::IActivityWindow> UIService::FindActivityWindow() {
    return GetWindow<PredefinedWindows::IActivityWindow>();
}

void UIService::CleanUpCanvases() {
    if (hierarchy) hierarchy->Validate();
}

// Exposes the two commands under names, with the window key as their argument.
void UICommands::Describe(engine::Type<UICommands>& type) {
    type.Method("ShowWindow", &UICommands::ShowWindow);
    type.Method("HideWindow", &UICommands::HideWindow);
}

void UICommands::ShowWindow(const std::string& windowKey) {
    // Without a running UI service the command does nothing, and an unknown key has no effect
    // either.
    if (const auto windows = Core::UI()) windows->ShowWindow(windowKey);
}

void UICommands::HideWindow(const std::string& windowKey) {
    if (const auto windows = Core::UI()) windows->HideWindow(windowKey);
}

}  // namespace Halvenir::UI
