/*
 * Registers the configuration structures with the engine's reflection by pairing a text name with
 * a member for each setting. ServicesFacadeConfigNode nests a ServicesConfig, so the names of the
 * latter end paths such as servicesFacade/servicesConfig/audioServiceType. CoreInitializer asks
 * the loaded configuration for the facade node in this typed form.
 */
#include "core/services/core_config_nodes.h"

namespace Halvenir::Config {

// These names also end the paths that service interfaces give in their ServiceTypeKeyAttribute,
// for example dateTimeServiceType. Renaming one here alone would leave the start-up looking under
// the old key.
void ServicesConfig::Describe(engine::Type<ServicesConfig>& type) {
    type.Field("assetsServiceType", &ServicesConfig::assetsServiceType);
    type.Field("advertsServiceType", &ServicesConfig::advertsServiceType);
    type.Field("audioServiceType", &ServicesConfig::audioServiceType);
    type.Field("dataServiceType", &ServicesConfig::dataServiceType);
    type.Field("localizationServiceType", &ServicesConfig::localizationServiceType);
    type.Field("loggerConfiguratorServiceType", &ServicesConfig::loggerConfiguratorServiceType);
    type.Field("pluginsServiceType", &ServicesConfig::pluginsServiceType);
    type.Field("stateServiceType", &ServicesConfig::stateServiceType);
    type.Field("storeServiceType", &ServicesConfig::storeServiceType);
    type.Field("dateTimeServiceType", &ServicesConfig::dateTimeServiceType);
}

void ServicesFacadeConfigNode::Describe(engine::Type<ServicesFacadeConfigNode>& type) {
    type.Base<ConfigNode>();
    type.Field("initializeCoreAutomatically", &ServicesFacadeConfigNode::initializeCoreAutomatically);
    type.Field("remoteConfigHandlerTypeName", &ServicesFacadeConfigNode::remoteConfigHandlerTypeName);
    type.Field("waitForRemoteConfig", &ServicesFacadeConfigNode::waitForRemoteConfig);
    type.Field("servicesConfig", &ServicesFacadeConfigNode::servicesConfig);
    type.Field("ignoredInitializationFailureTypes", &ServicesFacadeConfigNode::ignoredInitializationFailureTypes);
}

void DiagnosticsConfig::Describe(engine::Type<DiagnosticsConfig>& type) {
    type.Base<ConfigNode>();
    type.Field("throwExceptions", &DiagnosticsConfig::throwExceptions);
}

}  // namespace Halvenir::Config
