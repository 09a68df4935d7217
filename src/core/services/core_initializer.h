#pragma once

#include <map>
#include <string>

#include "core/services/service_discovery.h"
#include "engine/async/task.h"
#include "engine/runtime/system.h"

namespace Halvenir::Config {
class Config;
class ServicesFacadeConfigNode;
}  // namespace Halvenir::Config

namespace Halvenir::Initialization {

class IRemoteConfigHandler;

/// The machinery behind Core: creates the services, starts them one after another and stops them in reverse.
/// As a system of the application it takes the whole framework along when that ends.
class CoreInitializer : public engine::System {
public:
    ~CoreInitializer() override;

    bool IsInitialized() const { return phase == Phase::Initialized || phase == Phase::Deinitializing; }
    bool IsInitializing() const { return phase == Phase::Initializing; }

    /// Loads the configuration unless it is loaded.
    void InitializeLocalConfig();
    const std::shared_ptr<Config::Config>& LoadedConfig() const { return config; }
    const Config::ServicesFacadeConfigNode& ServicesFacade() const { return *servicesFacade; }
    const std::shared_ptr<IRemoteConfigHandler>& RemoteConfigHandler() const { return remoteConfigHandler; }

    /// The instances, in initialization order.
    const std::vector<std::shared_ptr<ICoreService>>& Instances() const { return instances; }

    /// The service whose identifying type that is, pointing at that type.
    std::shared_ptr<void> Published(const engine::TypeInfo& identifyingType) const;

    void Initialize(std::function<void(bool hasSucceeded)> callback);
    void Deinitialize(bool clearServiceInstances, std::function<void()> callback);

private:
    enum class Phase { Idle, Initializing, Initialized, Deinitializing };

    /// Runs a step of the start-up. An exception ends that start-up on its way to the caller.
    void RunStep(const std::function<void()>& step);
    void StartRemoteConfigHandler();
    void InitializeServices();
    void InitializeFrom(std::size_t index);
    void OnServiceFinished(std::size_t index, bool hasSucceeded);
    void FinishInitializing(bool hasSucceeded);

    void DeinitializeBelow(std::size_t count, const std::function<void()>& callback);
    void ForgetConfig();

    void DropServices();
    /// Keeps what was dropped from hearing of the start-up that replaces it.
    void RetireDropped();
    engine::Task<> KeepUntilCallsReturn(ServiceList oldServices, std::shared_ptr<IRemoteConfigHandler> oldHandler);

    Phase phase = Phase::Idle;
    /// Tells a start-up from those before it, whose callbacks may still come.
    int attempt = 0;
    std::function<void(bool)> initializationCallback;

    std::shared_ptr<Config::Config> config;
    std::shared_ptr<Config::ServicesFacadeConfigNode> servicesFacade;
    std::shared_ptr<IRemoteConfigHandler> remoteConfigHandler;

    ServiceList services;
    std::vector<std::shared_ptr<ICoreService>> instances;
    std::map<const engine::TypeInfo*, std::shared_ptr<void>> published;
    std::vector<engine::Ref<CoreServiceInitializer>> droppedServices;
    engine::Ref<IRemoteConfigHandler> droppedHandler;
};

}  // namespace Halvenir::Initialization
