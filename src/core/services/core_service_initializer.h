#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/services/core_service.h"

namespace Halvenir {
class PropertyTree;
}

namespace Halvenir::Initialization {

/// One service's place in one start-up: what it is, what it needs, and the instance once that is made.
class CoreServiceInitializer : public engine::Tracked {
public:
    /// For a keyed interface, the implementation that the configuration names or else its default. Null when there is
    /// none.
    static std::shared_ptr<CoreServiceInitializer> ForKeyed(const engine::TypeInfo& interface,
                                                            const PropertyTree& config);

    /// For a class that implements no keyed interface.
    static std::shared_ptr<CoreServiceInitializer> ForDirect(const engine::TypeInfo& serviceType);

    CoreServiceInitializer(const engine::TypeInfo& serviceType, const engine::TypeInfo& identifyingType)
        : serviceType(serviceType), identifyingType(identifyingType) {}

    const engine::TypeInfo& ServiceType() const { return serviceType; }
    const engine::TypeInfo& ServiceIdentifyingType() const { return identifyingType; }
    std::string ServiceName() const { return serviceType.FullName(); }

    /// Whether a dependency on that type means this service.
    bool Matches(const engine::TypeInfo* type) const { return type == &serviceType || type == &identifyingType; }
    bool FailsCoreInitialization() const;

    /// Gives the new instance as its identifying type, or nothing when it is not one.
    std::shared_ptr<void> CreateServiceInstance();
    const std::shared_ptr<ICoreService>& ServiceInstance() const { return instance; }

    void InitializeService(std::function<void(bool hasSucceeded)> callback);
    void DeinitializeService(std::function<void()> callback);

    /// Ends the service's subscriptions and tasks, although its memory has to stay a little longer.
    void Retire();

private:
    void FinishInitializing(bool hasSucceeded);
    void FinishDeinitializing();

    const engine::TypeInfo& serviceType;
    const engine::TypeInfo& identifyingType;
    std::shared_ptr<ICoreService> instance;
    IAsyncCoreService* asyncService = nullptr;
    std::function<void(bool)> initializeCallback;
    std::function<void()> deinitializeCallback;
};

}  // namespace Halvenir::Initialization
