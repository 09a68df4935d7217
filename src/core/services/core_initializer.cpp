/*
 * Drives the life of the framework: load the configuration, run the optional remote handler,
 * create the services, start them in order, and later stop them in reverse. The start-up is a
 * chain of callbacks, so it may finish inside Initialize or frames later. The phase and the
 * attempt number decide whether a callback still counts. Dropped services are kept alive for a
 * while, because their own code may still be on the call stack.
 */
#include "core/services/core_initializer.h"

#include <algorithm>

#include "core/config/config.h"
#include "core/config/config_tools.h"
#include "core/core.h"
#include "core/exceptions.h"
#include "core/host/thread_utility.h"
#include "core/log.h"
#include "core/plugins/plugins_service.h"
#include "core/services/core_config_nodes.h"
#include "core/services/remote_config_handler.h"
#include "core/utility/reflection_utility.h"
#include "engine/platform/background.h"

namespace Halvenir::Initialization {

namespace {

constexpr std::string_view CoreClassName = "Core";

void ReportChangedConfigFile() {
    const auto plugins = Core::Plugins();
    if (plugins && plugins->Tracking() && !Config::ConfigTools::IsHashValid()) {
        plugins->Tracking()->LogEvent("core_config_hash_mismatch");
    }
}

}  // namespace

// Background work and waiting callbacks end first, so that none of them meets a half-destroyed
// framework. The maps of instances share ownership with the services, so they are emptied before
// the list is popped from the back; only then does popping release the services in reverse order.
// Logging and configuration go last.
CoreInitializer::~CoreInitializer() {
    engine::Background::StopAll();
    Utility::ThreadUtility::DiscardAwaitingCallbacks();
    Expire();
    published.clear();
    instances.clear();
    while (!services.empty()) services.pop_back();
    remoteConfigHandler.reset();
    Exceptions::Reset();
    Log::Reset();
    Config::ConfigTools::ResetConfigCache();
}

// Does nothing while a configuration is held. A failed start keeps it, so the next attempt reuses
// it; only Deinitialize lets it go. ServicesFacade() dereferences what is set here and needs this
// call first.
void CoreInitializer::InitializeLocalConfig() {
    if (config) return;
    // The logger goes first: it loads the configuration for itself, and that must be the one that patches reach.
    Log::Create();
    config = Config::ConfigTools::LoadConfig();
    servicesFacade = config->GetDeserializedPropertyTree<Config::ServicesFacadeConfigNode>(
        Config::ServicesFacadeConfigNode::ConfigKey);
}

std::shared_ptr<void> CoreInitializer::Published(const engine::TypeInfo& identifyingType) const {
    const auto entry = published.find(&identifyingType);
    return entry == published.end() ? nullptr : entry->second;
}

// A refused call returns without invoking its callback. The callback must not be empty, since
// FinishInitializing calls it unchecked.
void CoreInitializer::Initialize(std::function<void(bool)> callback) {
    if (IsInitialized()) {
        Log::Warning("Core is already initialized. Cannot initialize it again until it's deinitialized.");
        return;
    }
    if (IsInitializing()) {
        Log::Warning(
            "Core is in process of initialization. Cannot Initialize it again until current initialization process "
            "fails or until it's deinitialized.");
        return;
    }
    // A failed start leaves its services running until now.
    DropServices();
    published.clear();
    RetireDropped();

    // The phase and the new attempt number are set before the first step, because services can
    // call back within it.
    phase = Phase::Initializing;
    ++attempt;
    initializationCallback = std::move(callback);
    RunStep([this] {
        InitializeLocalConfig();
        StartRemoteConfigHandler();
    });
}

// Steps nest when services finish at once, so one exception can pass through several of these
// frames. The innermost resets the phase, and the outer ones then merely rethrow. The attempt is
// compared so that a step which itself caused a restart does not cancel the newer start-up. The
// callback is dropped uncalled: the exception is the answer.
void CoreInitializer::RunStep(const std::function<void()>& step) {
    const int ownAttempt = attempt;
    try {
        step();
    } catch (...) {
        if (attempt == ownAttempt && IsInitializing()) {
            phase = Phase::Idle;
            initializationCallback = nullptr;
        }
        throw;
    }
}

void CoreInitializer::StartRemoteConfigHandler() {
    remoteConfigHandler =
        Utility::ReflectionUtility::CreateInstance<IRemoteConfigHandler>(servicesFacade->remoteConfigHandlerTypeName);

    if (remoteConfigHandler && remoteConfigHandler->IsAwaitable() && servicesFacade->waitForRemoteConfig) {
        remoteConfigHandler->Initialize([self = engine::Ref(this), ownAttempt = attempt] {
            // The handler may call late or more than once. The call counts only for a living
            // initializer, in the same attempt, still starting, with no services created yet.
            if (!self || self->attempt != ownAttempt || !self->IsInitializing() || !self->services.empty()) return;
            self->RunStep([self] { self->InitializeServices(); });
        });
        return;
    }
    // The empty callback means that nobody waits for this handler; the services start right away.
    if (remoteConfigHandler) remoteConfigHandler->Initialize({});
    InitializeServices();
    ReportChangedConfigFile();
}

void CoreInitializer::InitializeServices() {
    Exceptions::Initialize(config->GetPropertyTree(std::string(Config::DiagnosticsConfig::ConfigKey)));
    std::optional<ServiceList> discovered = DiscoverServices(*config);
    if (!discovered) return FinishInitializing(false);

    services = std::move(*discovered);
    // All instances are created and published before the first one is initialized, so a service
    // can already look up one that starts after it. A published entry may be null, which Published
    // reports just like a missing one.
    for (const auto& service : services) {
        published[&service->ServiceIdentifyingType()] = service->CreateServiceInstance();
        instances.push_back(service->ServiceInstance());
    }
    InitializeFrom(0);
}

// With three services the indices 0, 1 and 2 are started in turn, and index 3 ends the start-up
// with success. An empty list succeeds at once.
void CoreInitializer::InitializeFrom(std::size_t index) {
    if (index == services.size()) return FinishInitializing(true);
    services[index]->InitializeService([this, index](bool hasSucceeded) {
        if (IsInitializing()) RunStep([&] { OnServiceFinished(index, hasSucceeded); });
    });
}

void CoreInitializer::OnServiceFinished(std::size_t index, bool hasSucceeded) {
    const std::string name = services[index]->ServiceName();
    Log::InfoFormat("Initialize service of type '{0}'", name);
    // A failure stops the start-up only if the service's policy demands it and its full type name
    // is not on the ignore list. If service 1 of 3 fails but is listed, service 2 is started next.
    if (hasSucceeded || !services[index]->FailsCoreInitialization() ||
        std::ranges::count(servicesFacade->ignoredInitializationFailureTypes, name) != 0) {
        return InitializeFrom(index + 1);
    }
    Log::ErrorFormat("Core initialization failed. Service that failed to initialize is '{0}'", name);
    FinishInitializing(false);
}

void CoreInitializer::FinishInitializing(bool hasSucceeded) {
    Log::InfoFormat("'{0}' initialization finished with {1}.", CoreClassName, hasSucceeded ? "success" : "failure");
    // The phase changes and the member is emptied before the call, so the callback may itself
    // deinitialize or start again.
    phase = hasSucceeded ? Phase::Initialized : Phase::Idle;
    std::exchange(initializationCallback, {})(hasSucceeded);
}

// Refused calls still invoke the callback, immediately, so whoever waits goes on even though
// nothing was stopped by that call.
void CoreInitializer::Deinitialize(bool clearServiceInstances, std::function<void()> callback) {
    if (!IsInitialized()) {
        Log::Warning("Cannot start deinitialization process until Core is initialized.");
        return callback();
    }
    if (phase == Phase::Deinitializing) {
        Log::Warning(
            "Core is being deinitialized. Cannot start another deinitialization process until current one is "
            "finished.");
        return callback();
    }
    phase = Phase::Deinitializing;
    Log::InfoFormat("Deinitializing Core class of type '{0}'", CoreClassName);
    DeinitializeBelow(services.size(), [this, clearServiceInstances, callback = std::move(callback)] {
        DropServices();
        // Without clearing, the published instances stay reachable until the next Initialize
        // empties the map.
        if (clearServiceInstances) published.clear();
        ForgetConfig();
        phase = Phase::Idle;
        callback();
    });
}

// Takes a count rather than an index, which lets the unsigned value end at 0. A count of 3 stops
// services 2, 1 and 0, and the remote handler after them.
void CoreInitializer::DeinitializeBelow(std::size_t count, const std::function<void()>& callback) {
    if (count == 0) return remoteConfigHandler ? remoteConfigHandler->Deinitialize(callback) : callback();
    CoreServiceInitializer& service = *services[count - 1];
    Log::InfoFormat("Deinitialize service of type '{0}'", service.ServiceName());
    service.DeinitializeService([this, count, callback] { DeinitializeBelow(count - 1, callback); });
}

void CoreInitializer::ForgetConfig() {
    config->ClearWeakReferences();
    config.reset();
    servicesFacade.reset();
}

void CoreInitializer::DropServices() {
    instances.clear();
    // Only references are noted here, for RetireDropped; ownership moves into the task below.
    for (const auto& service : services) droppedServices.emplace_back(service.get());
    if (remoteConfigHandler) droppedHandler = remoteConfigHandler.get();
    if (!services.empty() || remoteConfigHandler)
        KeepUntilCallsReturn(std::exchange(services, {}), std::move(remoteConfigHandler));
}

void CoreInitializer::RetireDropped() {
    for (const auto& service : std::exchange(droppedServices, {})) {
        // The reference is empty when the task has already released the service.
        if (service) service->Retire();
    }
    if (droppedHandler) droppedHandler->Expire();
}

// A service may ask for the restart that drops it, and may wait to hear how that went.
engine::Task<> CoreInitializer::KeepUntilCallsReturn(ServiceList oldServices,
                                                     std::shared_ptr<IRemoteConfigHandler> oldHandler) {
    // Waits for one end of frame even if no start-up is running, which covers a plain Deinitialize
    // called from within a service.
    do {
        co_await engine::EndOfFrame();
    } while (IsInitializing());
    while (!oldServices.empty()) oldServices.pop_back();
    oldHandler.reset();
}

}  // namespace Halvenir::Initialization
