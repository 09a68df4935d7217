/*
 * Holds the reporting calls that do more than write one line: those that answer later, quit the
 * application or put a report together. The answers come from tasks that wait at least a frame, so
 * the events are raised after the calling method has returned. The success or failure of
 * attribution and of the social plug-in is read from the shared settings.
 */
#include "sdk/plugins/stand_ins/reporting_stand_ins.h"

#include "engine/runtime/application.h"
#include "sdk/plugins/stand_ins/answers.h"

namespace plugins {

engine::Task<> AnalyticsStandIn::SendAppInstanceId() {
    co_await engine::NextFrame();
    AppInstanceIdReceived.Raise("stand-in-instance");
}

void CrashReportsStandIn::Crash(const std::string& message) {
    // Goes before the request to quit, and follows the same decision on collecting as the other
    // lines.
    file.Write("crash", {{"text", message}});
    engine::Application::RequestQuit();
}

// The developer key is left out of the file.
void AttributionStandIn::Initialize(const std::string&, const std::string& appId) {
    file.Write("initialize", {{"app_id", appId}});
}

void AttributionStandIn::LogAdRevenue(const std::string& network, const std::string& mediation, double revenue,
                                      const std::string& currency, const Parameters& extra) {
    Parameters report{{"network", network}, {"mediation", mediation}, {"revenue", revenue}, {"currency", currency}};
    report.insert(report.end(), extra.begin(), extra.end());
    file.Write("ad_revenue", report);
}

void AttributionStandIn::AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                               const Parameters& parameters) {
    Parameters report = parameters;
    // `Set` replaces, so an "app_id" or "campaign" among the caller's parameters gives way to the
    // argument, and each name occurs once.
    Set(report, "app_id", appId);
    Set(report, "campaign", campaign);
    file.Write("open_store", report);
    SendStoreLink(appId);
}

engine::Task<> AttributionStandIn::SendConversionData() {
    const StandInSettings& settings = StandInSettings::Current();
    const bool hasSucceeded = co_await AwaitAnswer(&settings.attribution);
    if (hasSucceeded) {
        // Read through a reference after the wait, so data changed in the meantime is what the
        // listener gets.
        ConversionDataReceived.Raise(settings.conversionData);
    } else {
        ConversionDataFailed.Raise("The stand-in was told to fail.");
    }
}

// Copies the id, since the caller's string may be gone by the next frame.
engine::Task<> AttributionStandIn::SendStoreLink(std::string appId) {
    co_await engine::NextFrame();
    LinkCallback.Raise("onOpenStoreLinkGenerated", "https://store.example.com/" + appId);
}

void SocialStandIn::Initialize(const std::string& appId, const std::string& locale) {
    file.Write("initialize", {{"app_id", appId}, {"locale", locale}});
    StartUp();
}

engine::Task<> SocialStandIn::StartUp() {
    isInitialized = co_await AwaitAnswer(&StandInSettings::Current().social);
    // A failure raises no event and shows in `IsInitialized` alone.
    if (isInitialized) Initialized.Raise();
}

}  // namespace plugins
