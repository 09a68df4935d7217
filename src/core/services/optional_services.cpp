/*
 * Describes the optional service interfaces to the reflection, each with the configuration path
 * that names its implementation. CoreServiceInitializer resolves that path and reads the failure
 * policy from the same attributes.
 */
#include "core/services/optional_services.h"

#include "core/plugins/plugins_service.h"

namespace Halvenir {

// Gives a path but no default type, unlike the three below.
void IDateTimeProviderService::Describe(engine::Type<IDateTimeProviderService>& type) {
    type.Interface().Base<ICoreService>();
    type.Attribute(ServiceTypeKeyAttribute{"servicesFacade/servicesConfig/dateTimeServiceType"});
}

void Advertisements::IAdvertsService::Describe(engine::Type<IAdvertsService>& type) {
    type.Interface().Base<ICoreService>().Attribute(Initialization::FailsCoreInitialization);
    type.Attribute(ServiceTypeKeyAttribute{"servicesFacade/servicesConfig/advertsServiceType",
                                           "Halvenir.Advertisements.AdvertsService"});
}

void Audio::IAudioService::Describe(engine::Type<IAudioService>& type) {
    type.Interface().Base<ICoreService>().Attribute(Initialization::FailsCoreInitialization);
    type.Attribute(
        ServiceTypeKeyAttribute{"servicesFacade/servicesConfig/audioServiceType", "Halvenir.Audio.AudioService"});
}

// Carries no failure policy, so a failed start does not stop the core unless the implementing
// class has a policy that demands it.
void Plugins::IPluginsService::Describe(engine::Type<IPluginsService>& type) {
    type.Interface().Base<ICoreService>();
    type.Attribute(ServiceTypeKeyAttribute{"servicesFacade/servicesConfig/pluginsServiceType",
                                           "Halvenir.TestPlugins.TestPluginsService"});
}

}  // namespace Halvenir
