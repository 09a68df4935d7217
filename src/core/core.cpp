/*
 * Forwards the static Core functions to a CoreSystem owned by the running application. Queries go
 * through Existing and answer null, empty or false when there is no system, so asking does not
 * create one; commands and Scene go through System, which adds it on demand. Starting and stopping
 * both finish in callbacks, which raise the events and then call the caller's function.
 * Deinitialize and ShutDown share StopServices for their last step.
 */
#include "core/core.h"

#include "core/host/frame_hook_host.h"
#include "core/input/input_service.h"
#include "core/logging/logger_configurator.h"
#include "core/plugins/plugins_service.h"
#include "core/services/core_config_nodes.h"
#include "core/services/core_initializer.h"
#include "core/services/core_links.h"
#include "core/services/optional_services.h"
#include "engine/runtime/application.h"
#include "engine/runtime/time_hold.h"
#include "engine/scene/scenes.h"

namespace {

using Halvenir::Initialization::CoreInitializer;

/// The initializer, with what the facade keeps for as long as the application runs.
struct CoreSystem : CoreInitializer {
    engine::Ref<engine::Scene> scene;
    // Set by Deinitialize and ShutDown, and cleared once the services have stopped.
    bool isDeinitializing = false;
    // Set by ShutDown alone, so it tells that way of stopping from Deinitialize.
    bool isShuttingDown = false;
};

/// False until the core is first used, and again when the application ends.
engine::Ref<CoreSystem> Existing() {
    return engine::Application::Get<CoreSystem>();
}

CoreSystem& System() {
    const auto system = Existing();
    return system ? *system : engine::Application::Current().AddSystem<CoreSystem>();
}

void StopServices(bool clearServiceInstances, const std::function<void()>& callback) {
    // The callback is captured by copy, as the services may finish stopping after this function
    // has returned.
    System().Deinitialize(clearServiceInstances, [callback] {
        // The flags are cleared first, so listeners of Deinitialized and the caller's callback
        // already see the core as stopped.
        System().isDeinitializing = false;
        System().isShuttingDown = false;
        Core::Deinitialized.Raise();
        if (callback) callback();
    });
}

}  // namespace

std::shared_ptr<Halvenir::Config::Config> Core::Config() {
    return Existing() ? Existing()->LoadedConfig() : nullptr;
}

std::shared_ptr<Halvenir::Initialization::IRemoteConfigHandler> Core::RemoteConfigHandler() {
    return Existing() ? Existing()->RemoteConfigHandler() : nullptr;
}

std::shared_ptr<Halvenir::Advertisements::IAdvertsService> Core::Adverts() {
    return Published<Halvenir::Advertisements::IAdvertsService>();
}

std::shared_ptr<Halvenir::Audio::IAudioService> Core::Audio() {
    return Published<Halvenir::Audio::IAudioService>();
}

std::shared_ptr<Halvenir::Engine::IFrameHookHostService> Core::FrameHookHost() {
    return Published<Halvenir::Engine::IFrameHookHostService>();
}

std::shared_ptr<Halvenir::Input::IInputService> Core::Input() {
    return Published<Halvenir::Input::IInputService>();
}

std::shared_ptr<Halvenir::Logging::ILoggerConfiguratorService> Core::LoggerConfigurator() {
    return Published<Halvenir::Logging::ILoggerConfiguratorService>();
}

std::shared_ptr<Halvenir::Plugins::IPluginsService> Core::Plugins() {
    return Published<Halvenir::Plugins::IPluginsService>();
}

std::shared_ptr<void> Core::PublishedAs(const engine::TypeInfo& identifyingType) {
    return Existing() ? Existing()->Published(identifyingType) : nullptr;
}

std::span<const std::shared_ptr<Halvenir::ICoreService>> Core::Services() {
    if (!Existing()) return {};
    return Existing()->Instances();
}

bool Core::IsInitialized() {
    return Existing() && Existing()->IsInitialized();
}

bool Core::IsInitializing() {
    return Existing() && Existing()->IsInitializing();
}

bool Core::IsDeinitializing() {
    return Existing() && Existing()->isDeinitializing;
}

bool Core::IsShuttingDown() {
    return Existing() && Existing()->isShuttingDown;
}

engine::Ref<engine::Scene> Core::Scene() {
    // A reference, so that a newly made scene is kept in the system and the next call finds it.
    engine::Ref<engine::Scene>& scene = System().scene;
    if (!scene) scene = engine::Scenes::Create("Core");
    return scene;
}

void Core::InitializeAutomatically() {
    // The configuration has to be loaded before the flag on the next line can be read from it.
    System().InitializeLocalConfig();
    if (System().ServicesFacade().initializeCoreAutomatically) Initialize();
}

void Core::Initialize(std::function<void(bool)> callback) {
    // Returns before WillInitialize is raised, so a repeated call goes unnoticed by listeners too.
    if (IsInitialized() || IsInitializing()) return;
    WillInitialize.Raise();
    System().Initialize([callback = std::move(callback)](bool hasSucceeded) {
        if (hasSucceeded) {
            // The states start before the success event, so its listeners and the callback find
            // StartUp already called. After a failure the states are not started.
            if (const auto states = GetService<Halvenir::IStateMachine>()) states->StartUp();
            InitializationSucceeded.Raise();
        } else {
            InitializationFailed.Raise();
        }
        if (callback) callback(hasSucceeded);
    });
}

void Core::Deinitialize(std::function<void()> callback) {
    // Raised before the flag is set, so during this event IsDeinitializing does not yet report
    // this call.
    WillDeinitialize.Raise();
    System().isDeinitializing = true;
    // Held back until the states have shut down, because they may still need the objects in the
    // core's scene and the services.
    const auto goOn = [callback = std::move(callback)] {
        for (const auto& root : Scene()->Roots()) root->Destroy();
        StopServices(true, callback);
    };
    // The state machine is itself one of the services, so it has to be found before they are
    // stopped.
    if (const auto states = GetService<Halvenir::IStateMachine>()) {
        states->ShutDown(goOn);
    } else {
        goOn();
    }
}

void Core::ShutDown(bool clearServiceInstances, std::function<void()> callback) {
    // Set ahead of the event, so listeners of WillDeinitialize can tell a shutdown from a plain
    // deinitialization.
    System().isShuttingDown = true;
    WillDeinitialize.Raise();
    System().isDeinitializing = true;
    StopServices(clearServiceInstances, callback);
}

void Core::RequestBack() {
    // The key belongs to whatever covers the game.
    if (engine::TimeHold::IsHeld()) return;
    // The focused window is offered the request first, and the states get it only if the window
    // declines. With a state machine present the window is not hidden here; that last resort
    // applies only without one.
    const auto windows = GetService<Halvenir::IWindowFocus>();
    if (windows && windows->OfferBackRequestToFocusedWindow()) return;
    if (const auto states = GetService<Halvenir::IStateMachine>()) {
        states->ProcessBackRequest();
    } else if (windows) {
        windows->HideFocusedWindow();
    }
}
