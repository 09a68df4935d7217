/*
 * Wraps one service for one start-up: picks its implementation, creates it and turns both kinds of
 * service into a single callback style. Synchronous services are answered right after the call,
 * asynchronous ones through their events. CoreInitializer creates the instance first, then
 * initializes it, and deinitializes it at shutdown.
 */
#include "core/services/core_service_initializer.h"

#include "core/exceptions.h"
#include "core/log.h"
#include "core/properties/property_tree.h"
#include "core/utility/reflection_utility.h"
#include "engine/runtime/log.h"

namespace Halvenir::Initialization {

namespace {

using Utility::ReflectionUtility;

// A missing or empty setting selects the default type. A name that is set but unknown does not
// fall back to it: the error is logged, null is returned, and ForKeyed then yields no initializer.
const engine::TypeInfo* ResolveServiceType(const ServiceTypeKeyAttribute& key, const PropertyTree& config) {
    const auto configured = config.GetProperty(key.typeKey);
    if (!configured || configured->Value().empty()) return ReflectionUtility::GetType(key.defaultType);

    const engine::TypeInfo* type = ReflectionUtility::GetType(configured->Value());
    if (!type) {
        Log::ErrorFormat(
            "The reflected type {0} was not found in Assembly. This might have happened because of namespace "
            "change. Please verify your 'Services Facade Config'",
            configured->Value());
    }
    return type;
}

// Searches the bases depth first in the order they were described, and the first marked one wins.
// The type itself is not examined; ForDirect uses it as its own identity when nothing is found.
const engine::TypeInfo* FindIdentifyingInterface(const engine::TypeInfo& type) {
    for (const auto& base : type.bases) {
        if (base.type->attributes.Find<ServiceIdentifyingTypeAttribute>()) return base.type;
        if (const engine::TypeInfo* found = FindIdentifyingInterface(*base.type)) return found;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<CoreServiceInitializer> CoreServiceInitializer::ForKeyed(const engine::TypeInfo& interface,
                                                                         const PropertyTree& config) {
    // The attribute is dereferenced unchecked, so callers must pass an interface that carries a
    // type key.
    const engine::TypeInfo* type = ResolveServiceType(*interface.attributes.Find<ServiceTypeKeyAttribute>(), config);
    return type ? std::make_shared<CoreServiceInitializer>(*type, interface) : nullptr;
}

std::shared_ptr<CoreServiceInitializer> CoreServiceInitializer::ForDirect(const engine::TypeInfo& serviceType) {
    const engine::TypeInfo* interface = FindIdentifyingInterface(serviceType);
    return std::make_shared<CoreServiceInitializer>(serviceType, interface ? *interface : serviceType);
}

// A policy on the identifying type outranks one on the class. With neither, a failure does not
// stop the core.
bool CoreServiceInitializer::FailsCoreInitialization() const {
    const auto* policy = identifyingType.attributes.Find<ServiceInitializationConfigurationAttribute>();
    if (!policy) policy = serviceType.attributes.Find<ServiceInitializationConfigurationAttribute>();
    return policy && policy->failCoreInitializationOnServiceInitializationFail;
}

std::shared_ptr<void> CoreServiceInitializer::CreateServiceInstance() {
    const engine::Boxed created = serviceType.Create();
    instance = created.As<ICoreService>();
    if (!instance) throw std::invalid_argument(fmt::format("'{0}' is not a service.", ServiceName()));

    // With several bases the identifying interface can lie at another address than the object, so
    // the pointer is adjusted here while the concrete type is still known.
    void* identified = serviceType.Cast(created.pointer.get(), identifyingType);
    if (!identified) {
        Exceptions::Throw(std::invalid_argument(
            fmt::format("'{0}' is not an implementation of '{1}'. Invalid 'Services Facade Config'.", ServiceName(),
                        identifyingType.FullName())));
        return nullptr;
    }
    asyncService = dynamic_cast<IAsyncCoreService*>(instance.get());
    if (asyncService) {
        // Subscribing at creation ensures that a service which finishes inside Initialize is
        // heard.
        asyncService->InitializationSucceeded.Add(this, [this] { FinishInitializing(true); });
        asyncService->InitializationFailed.Add(this, [this] { FinishInitializing(false); });
        asyncService->Deinitialized.Add(this, &CoreServiceInitializer::FinishDeinitializing);
    }
    // Shares ownership with the instance but points at the identifying interface, which a holder
    // of the void pointer can therefore cast to directly.
    return {instance, identified};
}

void CoreServiceInitializer::InitializeService(std::function<void(bool)> callback) {
    if (asyncService) {
        // Stored before the call, since the service may finish within it.
        initializeCallback = std::move(callback);
        Log::InfoFormat("Will initialize service asynchronously: {0}", identifyingType.ShortName());
        instance->Initialize();
    } else {
        Log::InfoFormat("Will initialize service synchronously: {0}", identifyingType.ShortName());
        instance->Initialize();
        // Not reached when the service throws; the exception then goes to the caller.
        callback(instance->IsInitialized());
    }
}

void CoreServiceInitializer::DeinitializeService(std::function<void()> callback) {
    if (asyncService) {
        deinitializeCallback = std::move(callback);
        try {
            instance->Deinitialize();
        } catch (...) {
            // Once the service has called back, the exception comes from whatever went on from there.
            if (!deinitializeCallback) throw;
            engine::Log::Exception(std::current_exception(), ServiceName());
            // The service failed before calling back, so its end is reported here and the shutdown
            // can reach the remaining services.
            FinishDeinitializing();
        }
    } else {
        engine::Contain(ServiceName(), [this] { instance->Deinitialize(); });
        // Stands outside Contain, so errors from the rest of the shutdown are not taken for this
        // service's.
        callback();
    }
}

void CoreServiceInitializer::Retire() {
    Expire();
    // The instance is null if the start-up broke off before this service was created.
    if (instance) instance->Expire();
}

void CoreServiceInitializer::FinishInitializing(bool hasSucceeded) {
    // Emptying the member first makes each request answered at most once; a repeated event finds
    // no callback and is ignored.
    if (const auto callback = std::exchange(initializeCallback, {})) callback(hasSucceeded);
}

void CoreServiceInitializer::FinishDeinitializing() {
    if (const auto callback = std::exchange(deinitializeCallback, {})) callback();
}

}  // namespace Halvenir::Initialization
