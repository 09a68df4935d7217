#pragma once

#include "engine/async/task.h"
#include "sdk/plugins/reporting.h"
#include "sdk/plugins/stand_ins/event_file.h"

// Each of these writes what it is told to the event file.

namespace plugins {

/// Stands in for the analytics plug-in.
class AnalyticsStandIn final : public Analytics, public engine::Tracked {
public:
    void RequestAppInstanceId() override { SendAppInstanceId(); }
    // A refusal also discards the lines that waited, so a later consent starts with new events.
    void SetConsent(bool hasConsent) override { file.SetCollecting(hasConsent); }
    void LogEvent(const std::string& name, const Parameters& parameters) override { file.Write(name, parameters); }
    void SetUserId(const std::string& userId) override { file.Write("user_id", {{"id", userId}}); }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        // The property's name becomes the key: "tier" with "gold" gives the parameters
        // {"tier":"gold"}.
        file.Write("user_property", {{name, value}});
    }

private:
    engine::Task<> SendAppInstanceId();

    // No decision yet, which differs from false: lines are held, not dropped.
    EventFile file{"analytics", std::nullopt};
};

/// Stands in for the crash-report plug-in.
class CrashReportsStandIn final : public CrashReports {
public:
    void SetCollectionEnabled(bool isEnabled) override { file.SetCollecting(isEnabled); }
    // The value keeps its type, so the number 3 is written as 3 and not as "3".
    void SetCustomKey(const std::string& key, const Parameter& value) override { file.Write("key", {{key, value}}); }
    void SetUserId(const std::string& userId) override { file.Write("user_id", {{"id", userId}}); }
    void LogMessage(const std::string& message) override { file.Write("message", {{"text", message}}); }
    // Differs from a message by its event name alone, and the application goes on, unlike after
    // `Crash`.
    void LogException(const std::string& message) override { file.Write("exception", {{"text", message}}); }
    void Crash(const std::string& message) override;

private:
    EventFile file{"crash_reports", std::nullopt};
};

/// Stands in for the attribution plug-in.
class AttributionStandIn final : public Attribution, public engine::Tracked {
public:
    void Initialize(const std::string& developerKey, const std::string& appId) override;
    void SetCustomerUserId(const std::string& userId) override { file.Write("user_id", {{"id", userId}}); }
    // Leaves no line in the file. Each call starts another wait for a conversion answer.
    void Start() override { SendConversionData(); }
    // Without parameters the line still carries "parameters", as an empty object.
    void StartAdRevenueConnector() override { file.Write("ad_revenue_connector"); }
    void SetAdditionalData(const Parameters& data) override { file.Write("additional_data", data); }
    // The same text on every machine, so it cannot tell two desktops apart.
    std::string DeviceId() const override { return "stand-in-device"; }
    void LogAdRevenue(const std::string& network, const std::string& mediation, double revenue,
                      const std::string& currency, const Parameters& extra) override;
    void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                               const Parameters& parameters) override;
    // Records that a token came, but not the token.
    void UpdateUninstallToken(const std::string&) override { file.Write("uninstall_token"); }

private:
    engine::Task<> SendConversionData();
    engine::Task<> SendStoreLink(std::string appId);

    EventFile file{"attribution", true};
};

/// Stands in for the social plug-in.
class SocialStandIn final : public Social, public engine::Tracked {
public:
    void Initialize(const std::string& appId, const std::string& locale) override;
    bool IsInitialized() const override { return isInitialized; }
    // Like the next one, this leaves a line and changes no state.
    void ClearDataProcessingOptions() override { file.Write("data_processing_options"); }
    void ClearAdNetworkDataProcessingOptions() override { file.Write("ad_network_data_processing_options"); }
    void SetAdvertiserTrackingEnabled(bool isEnabled) override {
        file.Write("advertiser_tracking", {{"enabled", isEnabled}});
    }
    // The name becomes the line's "event", so it stands beside fixed names such as "purchase" and
    // "initialize".
    void LogAppEvent(const std::string& name) override { file.Write(name); }
    void LogPurchase(double amount, const std::string& currency) override {
        // The amount is written as a number, 4.99 and not "4.99", with the currency as a text
        // beside it.
        file.Write("purchase", {{"amount", amount}, {"currency", currency}});
    }

private:
    engine::Task<> StartUp();

    EventFile file{"social", true};
    // Set by the answer to `StartUp`, so it is still false right after the first `Initialize`.
    bool isInitialized = false;
};

}  // namespace plugins
