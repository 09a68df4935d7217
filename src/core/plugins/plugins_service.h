#pragma once

#include <string>
#include <string_view>

#include "core/services/core_service.h"

namespace Halvenir::Plugins {

namespace Tracking {

/// The hub's analytics.
class ITracking {
public:
    virtual ~ITracking() = default;
    virtual void LogEvent(std::string_view eventName) = 0;
};

}  // namespace Tracking

namespace Configuration {

/// The hub's remote values.
class IConfig {
public:
    engine::Event<> NewConfigDownloaded;

    virtual ~IConfig() = default;
    virtual std::string GetParameter(std::string_view key, std::string_view defaultValue) const = 0;
};

}  // namespace Configuration

namespace Sys {

/// Asks the application to ignore touches while a native view is up.
class ISystem {
public:
    engine::Event<> DisableAllTouches;
    engine::Event<> EnableAllTouches;

    virtual ~ISystem() = default;
};

}  // namespace Sys

/// A hub of native plug-ins. None is shipped, so test Core::Plugins() first; any of its parts may be null too.
class IPluginsService : public virtual ICoreService {
public:
    static void Describe(engine::Type<IPluginsService>& type);

    /// Raised once, when IsInitialized becomes true.
    engine::Event<> Initialized;

    virtual Plugins::Tracking::ITracking* Tracking() = 0;
    virtual Configuration::IConfig* Config() = 0;
    virtual Sys::ISystem* System() = 0;
};

}  // namespace Halvenir::Plugins
