#include "core/services/service_discovery.h"

#include <algorithm>

#include "core/log.h"
#include "core/utility/extension_methods.h"
#include "core/utility/reflection_utility.h"

namespace Halvenir::Initialization {

namespace {

using TypeList = std::vector<const engine::TypeInfo*>;

TypeList KeyedInterfaces() {
    TypeList keyed;
    std::ranges::copy_if(engine::Types::All(), std::back_inserter(keyed), [](const engine::TypeInfo* type) {
        return type->attributes.Find<ServiceTypeKeyAttribute>() && type->IsA(engine::TypeOf<ICoreService>());
    });
    return keyed;
}

bool IsDirectService(const engine::TypeInfo& type, const TypeList& keyed) {
    return !type.isAbstract && type.IsA(engine::TypeOf<ICoreService>()) &&
           std::ranges::none_of(keyed, [&](const engine::TypeInfo* interface) { return type.IsA(*interface); });
}

TypeList Resolve(const std::vector<std::string>& names) {
    TypeList types;
    for (const std::string& name : names) types.push_back(Utility::ReflectionUtility::GetType(name));
    return types;
}

ServiceList Matching(const ServiceList& services, const TypeList& types) {
    ServiceList matching;
    std::ranges::copy_if(services, std::back_inserter(matching), [&](const auto& service) {
        return std::ranges::any_of(types, [&](const engine::TypeInfo* type) { return service->Matches(type); });
    });
    return matching;
}

ServiceList DependenciesOf(const CoreServiceInitializer& service, const ServiceList& services, const TypeList& keyed) {
    const engine::Attributes& attributes = service.ServiceType().attributes;
    const auto* required = attributes.Find<RequiredServicesAttribute>();
    // Without a required list the after-services are ignored too.
    if (!required) return Matching(services, keyed);

    ServiceList dependencies = Matching(services, Resolve(required->requiredServicesTypeNames));
    if (const auto* after = attributes.Find<InitializeAfterServicesAttribute>()) {
        std::ranges::copy(Matching(services, Resolve(after->servicesTypeNames)), std::back_inserter(dependencies));
    }
    return dependencies;
}

/// Whether each service that this one requires is there exactly once.
bool CheckRequirements(const CoreServiceInitializer& service, const ServiceList& services) {
    const auto* required = service.ServiceType().attributes.Find<RequiredServicesAttribute>();
    if (!required) return true;

    std::string missing;
    std::string redundant;
    for (const std::string& name : required->requiredServicesTypeNames) {
        const ServiceList matching = Matching(services, Resolve({name}));
        if (matching.empty()) {
            missing += fmt::format("{0}'{1}'", missing.empty() ? "" : ", ", name);
        } else if (matching.size() > 1) {
            redundant += fmt::format("\n'{0}': ", name);
            for (const auto& match : matching) redundant += fmt::format("'{0}', ", match->ServiceName());
        }
    }
    if (missing.empty() && redundant.empty()) return true;

    Log::ErrorFormat(
        "Cannot Initialize Core. Services required by '{0}' are not set up correctly.{1}{2}\nCheck Service Facade "
        "Config Node, install missing services or remove redundant implementations of services.",
        service.ServiceName(), missing.empty() ? "" : "\nMissing required services: " + missing + ".",
        redundant.empty() ? "" : "\nRedundant implementations found of required service types:" + redundant);
    return false;
}

}  // namespace

std::optional<ServiceList> DiscoverServices(const PropertyTree& config) {
    const TypeList keyed = KeyedInterfaces();
    ServiceList services;
    for (const engine::TypeInfo* type : engine::Types::All()) {
        if (IsDirectService(*type, keyed)) services.push_back(CoreServiceInitializer::ForDirect(*type));
    }
    for (const engine::TypeInfo* interface : keyed) {
        if (auto service = CoreServiceInitializer::ForKeyed(*interface, config)) services.push_back(std::move(service));
    }

    bool canInitialize = true;
    for (const auto& service : services) canInitialize &= CheckRequirements(*service, services);
    if (!canInitialize) return std::nullopt;

    const auto dependenciesOf = [&](const auto& service) { return DependenciesOf(*service, services, keyed); };
    return ExtensionMethods::TopologicalSort(services, dependenciesOf, ExtensionMethods::OnCycle::Throw,
                                             &CoreServiceInitializer::ServiceName);
}

}  // namespace Halvenir::Initialization
