#pragma once

#include <functional>

#include "core/services/service_attributes.h"
#include "engine/reflection/type.h"
#include "engine/runtime/event.h"

namespace Halvenir {

namespace Initialization {
class CoreServiceInitializer;
}

/// What every service offers. A service interface derives from it, or from IAsyncCoreService, *virtually*:
///
///     class IClockService : public virtual ICoreService { ... };
///     class ClockService : public CoreService, public IClockService { ... };
///
/// Core finds services among the registered types, so both name their bases and attributes in Describe:
///
///     type.Interface().Base<ICoreService>().Attribute(ServiceTypeKeyAttribute{"clock/type", "Halvenir.ClockService"});
///     type.Base<CoreService>().Base<IClockService>().Attribute(RequiredServicesAttribute{{"Halvenir.Data.IDataService"}});
///
/// A service can own subscriptions and tasks. They end when a restart replaces it.
class ICoreService : public engine::Tracked {
public:
    static void Describe(engine::Type<ICoreService>& type);

    ICoreService() = default;
    ICoreService(const ICoreService&) = delete;
    ICoreService& operator=(const ICoreService&) = delete;

    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;

private:
    friend class Initialization::CoreServiceInitializer;
};

/// A service that tells through events when it has started and stopped.
class IAsyncCoreService : public virtual ICoreService {
public:
    static void Describe(engine::Type<IAsyncCoreService>& type);

    engine::Event<> WillInitialize;
    engine::Event<> InitializationSucceeded;
    engine::Event<> InitializationFailed;
    engine::Event<> WillDeinitialize;
    engine::Event<> Deinitialized;
};

/// The base of services that start within the call. Such a service can fail only by throwing.
class CoreService : public virtual ICoreService {
public:
    static void Describe(engine::Type<CoreService>& type);

    bool IsInitialized() const final { return isInitialized; }
    void Initialize() final;
    void Deinitialize() final;

protected:
    virtual void OnInitialize() {}
    virtual void OnDeinitialize() {}

private:
    bool isInitialized = false;
};

/// The base of services that call back, at once or frames later, when they have started or stopped.
class AsyncCoreService : public virtual IAsyncCoreService {
public:
    static void Describe(engine::Type<AsyncCoreService>& type);

    bool IsInitialized() const final { return isInitialized; }
    void Initialize() final;
    void Deinitialize() final;

protected:
    virtual void OnInitialize(std::function<void(bool hasSucceeded)> callback) = 0;
    virtual void OnDeinitialize(std::function<void()> callback) = 0;

private:
    bool isInitialized = false;
};

}  // namespace Halvenir
