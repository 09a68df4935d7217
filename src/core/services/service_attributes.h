#pragma once

#include <string>
#include <vector>

// What a service declares in its Describe. No attribute is inherited. Services are named by their full type names,
// such as "Halvenir.Data.IDataService", so a class can name one from a layer above its own.

namespace Halvenir {

/// On an interface: the configuration chooses its implementation.
struct ServiceTypeKeyAttribute {
    /// The configuration path whose value names the implementation.
    std::string typeKey;
    /// Used when that value is empty. If no such type exists, the service is silently absent.
    std::string defaultType = {};
};

/// On an implementation: services that must exist exactly once, and start before it.
/// An empty list means none, whereas a class without this attribute starts after every keyed service.
struct RequiredServicesAttribute {
    std::vector<std::string> requiredServicesTypeNames = {};
};

/// On an implementation: services that start before it if they exist. Ignored without a RequiredServicesAttribute.
struct InitializeAfterServicesAttribute {
    std::vector<std::string> servicesTypeNames = {};
};

namespace Initialization {

/// On an interface, or else on an implementation: whether the service's failure ends the start-up.
struct ServiceInitializationConfigurationAttribute {
    bool failCoreInitializationOnServiceInitializationFail = false;
};

/// The usual choice.
inline constexpr ServiceInitializationConfigurationAttribute FailsCoreInitialization{true};

/// On an interface that is not keyed: the name by which others depend on the service that implements it.
struct ServiceIdentifyingTypeAttribute {};

}  // namespace Initialization

}  // namespace Halvenir
