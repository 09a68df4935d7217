/*
 * Splits analytics into a service, which the core starts and stops, and a platform object that
 * does the work and can start earlier. FirebaseService passes its calls, its start and its stop to
 * the object that FirebaseWrapper finds. AndroidFirebase keeps only the instance id and the
 * started flag, and sends the rest to the plug-in. Crash reports have no such split: their service
 * calls its plug-in directly.
 */
#pragma once

#include "sdk/services/analytics/analytics_service.h"

namespace Halvenir::Firebase {

/// The platform object behind the analytics service. It may be started before any service exists.
class IFirebase : public engine::Tracked, public IAnalyticsCalls {
public:
    static void Describe(engine::Type<IFirebase>& type) { type.Interface(); }

    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
};

/// Finds the analytics platform object.
class FirebaseWrapper {
public:
    static IFirebase& Firebase();
};

/// Forwards to the platform object.
class FirebaseService final : public CoreService, public IFirebaseService {
public:
    static void Describe(engine::Type<FirebaseService>& type);

    // The default for the parameters is declared in IAnalyticsCalls alone, so a call made through
    // this class must pass them explicitly.
    void LogEvent(const std::string& eventName, const plugins::Parameters& parameters) override {
        platform.LogEvent(eventName, parameters);
    }
    void LogEventOnce(const std::string& eventName) override { platform.LogEventOnce(eventName); }
    void SetConsent(bool hasConsent) override { platform.SetConsent(hasConsent); }
    void SetUserId(const std::string& userId) override { platform.SetUserId(userId); }
    void SetUserPropertyString(const std::string& name, const std::string& value) override {
        platform.SetUserPropertyString(name, value);
    }
    std::string AppInstanceId() const override { return platform.AppInstanceId(); }
    void SetAppInstanceId(std::string appInstanceId) override { platform.SetAppInstanceId(std::move(appInstanceId)); }

private:
    // The platform object may be running already; AndroidFirebase then returns without doing
    // anything.
    void OnInitialize() override { platform.Initialize(); }
    // Stops the shared object itself, even if something other than this service started it.
    void OnDeinitialize() override { platform.Deinitialize(); }

    // Looked up when the service is constructed, not when it is initialized. The service does not
    // own the object, which must outlive it.
    IFirebase& platform = FirebaseWrapper::Firebase();
};

namespace Android {

/// Hands the calls to the analytics plug-in, and keeps it told of the player's consent.
class AndroidFirebase final : public IFirebase {
public:
    static void Describe(engine::Type<AndroidFirebase>& type) { type.Base<IFirebase>(); }

    bool IsInitialized() const override { return isInitialized; }
    void Initialize() override;
    void Deinitialize() override;

    void LogEvent(const std::string& eventName, const plugins::Parameters& parameters) override;
    void LogEventOnce(const std::string& eventName) override;
    void SetConsent(bool hasConsent) override;
    void SetUserId(const std::string& userId) override;
    void SetUserPropertyString(const std::string& name, const std::string& value) override;
    std::string AppInstanceId() const override { return appInstanceId; }
    // Also the listener for the plug-in's answer to the id request made in Initialize.
    void SetAppInstanceId(std::string value) override { appInstanceId = std::move(value); }

private:
    // Called directly by Initialize when the core is up, otherwise by the core's success event.
    void CheckConsent();

    // Kept through Deinitialize, so a restarted object offers the earlier id until a new answer
    // comes.
    std::string appInstanceId;
    // Keeps a repeated Initialize from subscribing twice; Deinitialize resets it.
    bool isInitialized = false;
};

/// Hands the calls to the crash-report plug-in, and keeps it told of the player's consent.
class AndroidFirebaseCrashlyticsService final : public CoreService, public IFirebaseCrashlyticsService {
public:
    static void Describe(engine::Type<AndroidFirebaseCrashlyticsService>& type);

    void SetCustomKey(const std::string& key, const plugins::Parameter& value) override;
    void LogMessage(const std::string& message) override;
    void SetUserId(const std::string& identifier) override;
    void LogException(const std::exception& exception) override;
    // The consent listener calls this too, so a value set by hand lasts only until the next
    // decision on analytics.
    void SetCrashlyticsCollectionEnabled(bool isEnabled) override;

private:
    void OnInitialize() override;
};

}  // namespace Android

}  // namespace Halvenir::Firebase
