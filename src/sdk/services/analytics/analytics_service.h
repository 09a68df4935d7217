#pragma once

#include <exception>

#include "core/services/core_service.h"
#include "sdk/plugins/parameters.h"

namespace Halvenir::Firebase {

/// The analytics calls, as both the service and the platform object behind it offer them.
class IAnalyticsCalls {
public:
    virtual ~IAnalyticsCalls() = default;

    virtual void LogEvent(const std::string& eventName, const plugins::Parameters& parameters = {}) = 0;
    /// Logs the event unless this installation has logged it before.
    virtual void LogEventOnce(const std::string& eventName) = 0;
    virtual void SetConsent(bool hasConsent) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserPropertyString(const std::string& name, const std::string& value) = 0;
    /// Empty until the plug-in has answered.
    virtual std::string AppInstanceId() const = 0;
    virtual void SetAppInstanceId(std::string appInstanceId) = 0;
};

/// Analytics events and user properties. Collection follows the player's `Analytics` consent.
class IFirebaseService : public virtual ICoreService, public IAnalyticsCalls {
public:
    static void Describe(engine::Type<IFirebaseService>& type);
};

/// What goes along with a crash report. Collection follows the player's `Analytics` consent.
class IFirebaseCrashlyticsService : public virtual ICoreService {
public:
    static void Describe(engine::Type<IFirebaseCrashlyticsService>& type);

    virtual void SetCustomKey(const std::string& key, const plugins::Parameter& value) = 0;
    virtual void LogMessage(const std::string& message) = 0;
    virtual void SetUserId(const std::string& identifier) = 0;
    virtual void LogException(const std::exception& exception) = 0;
    virtual void SetCrashlyticsCollectionEnabled(bool isEnabled) = 0;
};

}  // namespace Halvenir::Firebase
