/*
 * Passes what the attribution plug-in finds out to analytics user properties and to listeners.
 * Initialize subscribes to the plug-in, starts it and begins a ten-second wait; success, failure
 * and time-out each end by setting hasConversionData and raising ReceivedConversionData. Listeners
 * can hear the event more than once, for instance when data arrives after the time-out. The
 * version details take a separate path that depends on the core being initialized.
 */
#include "sdk/publisher/tracking/attribution_provider.h"

#include "core/core.h"
#include "core/log.h"
#include "engine/content/content_node.h"
#include "engine/platform/key_value_store.h"
#include "sdk/plugins/phone.h"
#include "sdk/publisher/versions.h"
#include "sdk/services/analytics/analytics_service.h"

namespace Tarvex::Quenly {

namespace {

using Halvenir::Log;
using Halvenir::Firebase::IFirebaseService;
using plugins::Phone;

constexpr double ConversionDataTimeout = 10;

void SetUserProperty(const std::string& name, const std::string& value) {
    if (const auto analytics = Core::GetService<IFirebaseService>()) analytics->SetUserPropertyString(name, value);
}

void RecordAdSource(const plugins::Parameters& data) {
    // The two halves are independent: without "af_status" the ad source stays as it was, and the
    // campaign is still recorded.
    if (const plugins::Parameter* status = plugins::Find(data, "af_status")) {
        const auto* statusText = std::get_if<std::string>(status);
        // OnConversionDataSuccess catches this and logs it; the campaign below is then not
        // recorded either.
        if (!statusText) throw std::invalid_argument("The status is not a text.");
        const plugins::Parameter* mediaSource = plugins::Find(data, "media_source");
        // "Non-organic" with a media source gives that source; another status, or a missing
        // source, gives "organic".
        const std::string source =
            *statusText == "Non-organic" && mediaSource ? plugins::ToText(*mediaSource) : "organic";
        SetUserProperty("ad_network", source);
        // Stored even when there is no analytics service to take the property.
        engine::KeyValueStore::SetString("QNSDK_ad_source", source);
    }
    if (const plugins::Parameter* campaign = plugins::Find(data, "campaign")) {
        SetUserProperty("campaign", plugins::ToText(*campaign));
    }
}

}  // namespace

void AppsFlyerProvider::Initialize(const std::string& appId, const std::string& devKey) {
    Log::Info("START APPS FLYER INITIALIZE ");
    plugins::Attribution& plugin = Phone::Current().attribution;
    // The listeners are added before the plug-in is initialized and started, so that an early
    // answer is not missed.
    plugin.ConversionDataReceived.Add(this, &AppsFlyerProvider::OnConversionDataSuccess);
    plugin.ConversionDataFailed.Add(this, &AppsFlyerProvider::OnConversionDataFail);
    plugin.LinkCallback.Add(this, [](const std::string& callback, const std::string& text) {
        Log::InfoFormat("AppsFlyerProvider :: {0} :: {1}", callback, text);
    });
    plugin.Initialize(devKey, appId);
    // An empty id means that analytics has not answered yet; no customer id is set here in that
    // case.
    if (const auto analytics = Core::GetService<IFirebaseService>(); analytics && !analytics->AppInstanceId().empty()) {
        plugin.SetCustomerUserId(analytics->AppInstanceId());
    }
    plugin.Start();
    plugin.StartAdRevenueConnector();
    Start(TimeOut());

    // If the core is already up, its event may not come again, so the data is sent right away. The
    // subscription covers a start that is still under way.
    if (Core::IsInitialized()) SendAdditionalData();
    Core::InitializationSucceeded.Add(this, &AppsFlyerProvider::SendAdditionalData);
    Log::Info("END APPS FLYER INITIALIZE ");
}

void AppsFlyerProvider::AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                              const plugins::Parameters& parameters) const {
    Phone::Current().attribution.AttributeAndOpenStore(appId, campaign, parameters);
}

void AppsFlyerProvider::SetUninstallToken(const std::string& token) const {
    Phone::Current().attribution.UpdateUninstallToken(token);
}

void AppsFlyerProvider::OnConversionDataSuccess(const std::string& json) {
    try {
        // Assigned before the source is recorded, so ConversionData() holds the new data even if
        // RecordAdSource throws. If the parsing throws, the earlier value stays.
        conversionData = plugins::ReadParameters(engine::ContentNode::Parse(json, "conversion data"));
        RecordAdSource(*conversionData);
    } catch (const std::exception& exception) {
        engine::Log::Warning("AppsFlyerProvider :: onConversionDataSuccess :: {}", exception.what());
    }
    // Outside the try block, so that an unreadable answer also ends the wait of the listeners.
    hasConversionData = true;
    ReceivedConversionData.Raise();
}

void AppsFlyerProvider::OnConversionDataFail() {
    SetUserProperty("ad_network", "unknown");
    hasConversionData = true;
    ReceivedConversionData.Raise();
}

engine::Routine AppsFlyerProvider::TimeOut() {
    co_await engine::RealSeconds(ConversionDataTimeout);
    if (!hasConversionData) OnConversionDataFail();
}

void AppsFlyerProvider::SendAdditionalData() {
    const auto versionOf = QNCoreModules::VersionOf;
    // An exception is logged here and so reaches neither Initialize nor the core's event.
    try {
        Phone::Current().attribution.SetAdditionalData({
            {"qnsdk", fmt::format("{0} AL", QNSDKVersion::Version)},
            {"cp", fmt::format("{0},{1}", versionOf("vintrel_cross_promotion"), versionOf("cross_promo_ovra"))},
            {"ads", versionOf("advertisements")},
            {"med", Phone::Current().mediation.Version()},
        });
    } catch (const std::exception& exception) {
        Log::Error("AppsFlyerProvider :: SendAdditionalData Problem with ");
        Log::ErrorFormat("Error while sending AppsFlyer Additional Metadata.\n{0}", exception.what());
    }
}

}  // namespace Tarvex::Quenly
