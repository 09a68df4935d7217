#pragma once

#include <functional>
#include <memory>
#include <span>

#include "core/services/core_service.h"
#include "engine/runtime/event.h"

namespace engine {
class Scene;
}

// clang-format off
namespace Halvenir {
class IActivityService;
namespace Advertisements { class IAdvertsService; }
namespace Assets { class IAssetsService; }
namespace Audio { class IAudioService; }
namespace Config { class Config; }
namespace Data { class IDataService; }
namespace Engine { class IFrameHookHostService; }
namespace Initialization { class IRemoteConfigHandler; }
namespace Input { class IInputService; }
namespace Localization { class ILocalizationService; }
namespace Logging { class ILoggerConfiguratorService; }
namespace Plugins { class IPluginsService; }
namespace States { class IStateService; }
namespace Store { class IStoreService; }
namespace UI { class IUIService; }
} // namespace Halvenir
// clang-format on

/// The door to the framework: starts and stops the configured services and hands them out. For the main thread only.
///
/// A service is here from its creation, before any is initialized, until the deinitialization; an absent one is null.
/// Every service is a new object after a restart, so ask each time rather than keeping one.
class Core {
public:
    static inline engine::Event<> WillInitialize;
    static inline engine::Event<> InitializationSucceeded;
    static inline engine::Event<> InitializationFailed;
    static inline engine::Event<> WillDeinitialize;
    static inline engine::Event<> Deinitialized;

    static std::shared_ptr<Halvenir::Config::Config> Config();
    static std::shared_ptr<Halvenir::Initialization::IRemoteConfigHandler> RemoteConfigHandler();

    static std::shared_ptr<Halvenir::IActivityService> Activity();
    static std::shared_ptr<Halvenir::Advertisements::IAdvertsService> Adverts();
    static std::shared_ptr<Halvenir::Assets::IAssetsService> Assets();
    static std::shared_ptr<Halvenir::Audio::IAudioService> Audio();
    static std::shared_ptr<Halvenir::Data::IDataService> Data();
    static std::shared_ptr<Halvenir::Engine::IFrameHookHostService> FrameHookHost();
    static std::shared_ptr<Halvenir::Input::IInputService> Input();
    static std::shared_ptr<Halvenir::Localization::ILocalizationService> Localization();
    static std::shared_ptr<Halvenir::Logging::ILoggerConfiguratorService> LoggerConfigurator();
    static std::shared_ptr<Halvenir::Plugins::IPluginsService> Plugins();
    static std::shared_ptr<Halvenir::States::IStateService> States();
    static std::shared_ptr<Halvenir::Store::IStoreService> Store();
    static std::shared_ptr<Halvenir::UI::IUIService> UI();

    /// The first service, in initialization order, that is a T.
    template <class T>
    static std::shared_ptr<T> GetService() {
        for (const auto& service : Services()) {
            if (auto match = std::dynamic_pointer_cast<T>(service)) return match;
        }
        return nullptr;
    }

    static bool IsInitialized();
    static bool IsInitializing();
    static bool IsDeinitializing();
    static bool IsShuttingDown();

    /// The scene "Core", for framework objects that outlive state switches. It is made when it is missing.
    static engine::Ref<engine::Scene> Scene();

    /// The load-time hook: loads the configuration, and initializes when that asks for it.
    static void InitializeAutomatically();

    /// Starts the services. While the core is initialized or initializing, does nothing and does not call back.
    static void Initialize(std::function<void(bool hasSucceeded)> callback = {});

    /// Shuts the states down, empties the core's scene, stops the services and forgets the configuration.
    static void Deinitialize(std::function<void()> callback = {});

    /// Stops the services but leaves the states and the scene alone.
    static void ShutDown(bool clearServiceInstances, std::function<void()> callback = {});

    /// Routes the back key: to the focused window if it handles it, else to the states, else it hides that window.
    static void RequestBack();

private:
    static std::span<const std::shared_ptr<Halvenir::ICoreService>> Services();
};
