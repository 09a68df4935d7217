#pragma once

#include <string>
#include <vector>

#include "core/config/config_node.h"

namespace Halvenir::Config {

/// The implementations of keyed services by full type name; an empty name means the interface's default.
/// The start-up reads them from the tree by path, so keys that are not declared here work as well.
struct ServicesConfig {
    static void Describe(engine::Type<ServicesConfig>& type);

    std::string assetsServiceType;
    std::string advertsServiceType;
    std::string audioServiceType;
    std::string dataServiceType;
    std::string localizationServiceType;
    std::string loggerConfiguratorServiceType;
    std::string pluginsServiceType;
    std::string stateServiceType;
    std::string storeServiceType;
    std::string dateTimeServiceType;
};

/// How the core starts.
class ServicesFacadeConfigNode : public ConfigNode {
public:
    static constexpr std::string_view ConfigKey = "servicesFacade";

    static void Describe(engine::Type<ServicesFacadeConfigNode>& type);

    std::string Key() const override { return std::string(ConfigKey); }

    bool initializeCoreAutomatically = true;
    /// An empty or unknown name means no handler.
    std::string remoteConfigHandlerTypeName = "Halvenir.Initialization.PluginsRemoteConfigHandler";
    /// Holds the services back until an awaitable handler has called back.
    bool waitForRemoteConfig = false;
    ServicesConfig servicesConfig;
    /// Implementations whose failure never ends the start-up.
    std::vector<std::string> ignoredInitializationFailureTypes;
};

/// The settings of Exceptions, which follows the tree's text rather than this node.
class DiagnosticsConfig : public ConfigNode {
public:
    static constexpr std::string_view ConfigKey = "diagnostics";

    static void Describe(engine::Type<DiagnosticsConfig>& type);

    std::string Key() const override { return std::string(ConfigKey); }

    bool throwExceptions = true;
};

}  // namespace Halvenir::Config
