#pragma once

#include <functional>
#include <memory>
#include <span>

#include "core/services/core_service.h"
#include "core/services/published.h"
#include "engine/runtime/event.h"

namespace engine {
class Scene;
}

// clang-format off
namespace Halvenir {
namespace Advertisements { class IAdvertsService; }
namespace Audio { class IAudioService; }
namespace Config { class Config; }
namespace Engine { class IFrameHookHostService; }
namespace Initialization { class IRemoteConfigHandler; }
namespace Input { class IInputService; }
namespace Logging { class ILoggerConfiguratorService; }
namespace Plugins { class IPluginsService; }
} // namespace Halvenir
// clang-format on

/// The door to the framework: starts and stops the configured services and hands them out. For the main thread only.
///
/// A service is here from its creation, before any is initialized, until the deinitialization; an absent one is null.
/// Every service is a new object after a restart, so ask each time rather than keeping one.
///
/// The core knows only its own services. Each layer above adds the accessor of its service to this namespace, next to
/// that service's interface (`Core::Data()` in `data/data.h`), and finds it with `Published` (`services/published.h`).
/// What the core itself calls above it is in `core_links.h`.
namespace Core {

inline engine::Event<> WillInitialize;
inline engine::Event<> InitializationSucceeded;
inline engine::Event<> InitializationFailed;
inline engine::Event<> WillDeinitialize;
inline engine::Event<> Deinitialized;

std::shared_ptr<Halvenir::Config::Config> Config();
std::shared_ptr<Halvenir::Initialization::IRemoteConfigHandler> RemoteConfigHandler();

std::shared_ptr<Halvenir::Advertisements::IAdvertsService> Adverts();
std::shared_ptr<Halvenir::Audio::IAudioService> Audio();
std::shared_ptr<Halvenir::Engine::IFrameHookHostService> FrameHookHost();
std::shared_ptr<Halvenir::Input::IInputService> Input();
std::shared_ptr<Halvenir::Logging::ILoggerConfiguratorService> LoggerConfigurator();
std::shared_ptr<Halvenir::Plugins::IPluginsService> Plugins();

/// The service instances, in initialization order.
std::span<const std::shared_ptr<Halvenir::ICoreService>> Services();

/// The first service, in initialization order, that is a T.
template <class T>
std::shared_ptr<T> GetService() {
    for (const auto& service : Services()) {
        if (auto match = std::dynamic_pointer_cast<T>(service)) return match;
    }
    return nullptr;
}

bool IsInitialized();
bool IsInitializing();
bool IsDeinitializing();
bool IsShuttingDown();

/// The scene "Core", for framework objects that outlive state switches. It is made when it is missing.
engine::Ref<engine::Scene> Scene();

/// The load-time hook: loads the configuration, and initializes when that asks for it.
void InitializeAutomatically();

/// Starts the services. While the core is initialized or initializing, does nothing and does not call back.
void Initialize(std::function<void(bool hasSucceeded)> callback = {});

/// Shuts the states down, empties the core's scene, stops the services and forgets the configuration.
void Deinitialize(std::function<void()> callback = {});

/// Stops the services but leaves the states and the scene alone.
void ShutDown(bool clearServiceInstances, std::function<void()> callback = {});

/// Routes the back key: to the focused window if it handles it, else to the states, else it hides that window.
void RequestBack();

}  // namespace Core
