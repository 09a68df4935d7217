#pragma once

#include "engine/runtime/event.h"
#include "sdk/plugins/parameters.h"

namespace plugins {

/// The plug-in that collects events. Nothing leaves the device before `SetConsent(true)`.
class Analytics {
public:
    virtual ~Analytics() = default;

    virtual void RequestAppInstanceId() = 0;
    virtual void SetConsent(bool hasConsent) = 0;
    virtual void LogEvent(const std::string& name, const Parameters& parameters) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;

    engine::Event<const std::string&> AppInstanceIdReceived;
};

/// The plug-in that reports crashes. Nothing leaves the device before `SetCollectionEnabled(true)`.
class CrashReports {
public:
    virtual ~CrashReports() = default;

    virtual void SetCollectionEnabled(bool isEnabled) = 0;
    virtual void SetCustomKey(const std::string& key, const Parameter& value) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void LogMessage(const std::string& message) = 0;
    virtual void LogException(const std::string& message) = 0;
    /// Records a crash and ends the application.
    virtual void Crash(const std::string& message) = 0;
};

/// The plug-in that finds out which campaign brought the player.
class Attribution {
public:
    virtual ~Attribution() = default;

    virtual void Initialize(const std::string& developerKey, const std::string& appId) = 0;
    virtual void SetCustomerUserId(const std::string& userId) = 0;
    /// One of the two conversion events follows, unless the service stays silent.
    virtual void Start() = 0;
    virtual void StartAdRevenueConnector() = 0;
    virtual void SetAdditionalData(const Parameters& data) = 0;
    virtual std::string DeviceId() const = 0;
    virtual void LogAdRevenue(const std::string& network, const std::string& mediation, double revenue,
                              const std::string& currency, const Parameters& extra) = 0;
    virtual void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                       const Parameters& parameters) = 0;
    virtual void UpdateUninstallToken(const std::string& token) = 0;

    /// With a JSON object.
    engine::Event<const std::string&> ConversionDataReceived;
    engine::Event<const std::string&> ConversionDataFailed;
    /// News of deep links, invitations and store links: the name of the callback, and its text.
    engine::Event<const std::string&, const std::string&> LinkCallback;
};

/// The social network's plug-in.
class Social {
public:
    virtual ~Social() = default;

    virtual void Initialize(const std::string& appId, const std::string& locale) = 0;
    virtual bool IsInitialized() const = 0;
    /// These two lift every limit on the processing of data: for the plug-in itself, and for its ad network.
    virtual void ClearDataProcessingOptions() = 0;
    virtual void ClearAdNetworkDataProcessingOptions() = 0;
    virtual void SetAdvertiserTrackingEnabled(bool isEnabled) = 0;
    virtual void LogAppEvent(const std::string& name) = 0;
    virtual void LogPurchase(double amount, const std::string& currency) = 0;

    engine::Event<> Initialized;
};

}  // namespace plugins
