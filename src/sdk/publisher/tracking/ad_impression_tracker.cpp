/*
 * Adds up lifetime ad revenue, reports the floors it passes, and uploads impression records from a
 * queue kept in the key-value store. Initialize restores the total before IncreaseLifetimeRevenue
 * adds to it, and TrackImpressionInFacebook reads the result, so it belongs after the increase.
 * The uploader works separately: Enqueue stamps and saves a record, and one loop posts the oldest
 * first, removing it only after a reply with status 200.
 */
#include "sdk/publisher/tracking/ad_impression_tracker.h"

#include "core/core.h"
#include "core/log.h"
#include "engine/content/content_node.h"
#include "engine/platform/http.h"
#include "engine/platform/key_value_store.h"
#include "sdk/plugins/phone.h"
#include "sdk/plugins/texts.h"
#include "sdk/publisher/qnsdk.h"
#include "sdk/publisher/tracking/conversion_reporter.h"
#include "sdk/services/analytics/analytics_service.h"
#include "sdk/services/remote/remote_config_service.h"

namespace Tarvex::Quenly {

namespace {

using engine::KeyValueStore;
using Halvenir::Log;
using Halvenir::Firebase::IFirebaseRemoteConfigService;

constexpr std::string_view RevenueKey = "QN_LIFETIME_REVENUE";
constexpr std::string_view QueueKey = "MP_IMP_LIST";
constexpr const char* ServerVersion = "v1";

constexpr std::array RevenueFloors{0.1, 0.2, 0.3, 0.4, 0.5, 1.0, 2.0};
constexpr std::array SocialFloors{0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
/// The social floors below this index have an event of their own.
constexpr std::size_t MaxFbEventFloor = 6;
constexpr double SocialFloorStep = 0.1;

std::string UnixTime() {
    const auto sinceEpoch = engine::Time::UtcNow().ToCalendar().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count());
}

std::string TextOf(const plugins::Parameters& record, std::string_view name) {
    const plugins::Parameter* value = plugins::Find(record, name);
    return value ? plugins::ToText(*value) : "";
}

engine::Task<engine::HttpResponse> Post(const plugins::Parameters& record) {
    // A record from MoPub goes to send-data/v1, others to send-data/ironsource/v1. The configured
    // address is joined on without a separator.
    const char* path = TextOf(record, "ad_mediation") == "MoPub" ? "send-data/" : "send-data/ironsource/";
    return engine::Fetch({
        .url = QNSDK::GetLocalParameter("impression_service_url") + path + ServerVersion,
        .method = "POST",
        .headers = {{"Content-Type", "application/json"}},
        .body = plugins::ToJson(record),
    });
}

// Only logs: the caller removes the record whatever the status field says. Catching the parse
// error here keeps a malformed reply from ending the upload loop.
void LogReply(const std::string& body) {
    try {
        const plugins::Parameters reply = plugins::ReadParameters(engine::ContentNode::Parse(body, "reply"));
        if (TextOf(reply, "status") == "ok") return Log::Info("AdImpressionTracker :: SendingImpressionData :: OK");
        Log::ErrorFormat("AdImpressionTracker :: SendingImpressionData :: Server Error :: {0}",
                         TextOf(reply, "message"));
    } catch (const engine::ContentError& error) {
        Log::ErrorFormat("AdImpressionTracker :: SendingImpressionData :: Can't Deserialize server response :: {0}",
                         error.what());
    }
}

}  // namespace

void AdImpressionTracker::Initialize() {
    lifetimeRevenue = plugins::ParseNumber<double>(KeyValueStore::GetString(RevenueKey)).value_or(0);
    // Skips floors reached in earlier runs without reporting them: a stored 0.35 ends at index 3,
    // so the next report is for 0.4.
    while (actualFbFloor + 1 < SocialFloors.size() && SocialFloors[actualFbFloor + 1] <= lifetimeRevenue) {
        ++actualFbFloor;
    }
}

void AdImpressionTracker::IncreaseLifetimeRevenue(double revenue) {
    lifetimeRevenue += revenue;
    if (ConversionReporter::Instance) {
        ConversionReporter::Instance->UpdateConversionValue(static_cast<float>(lifetimeRevenue));
    }
    const auto analytics = Core::GetService<Halvenir::Firebase::IFirebaseService>();
    // One increase can pass several floors: going from 0.25 to 0.45 logs ad_revenue_over_0_3 and
    // ad_revenue_over_0_4. The total must exceed a floor here, while a social floor counts as soon
    // as it is equalled.
    for (; actualFloor < RevenueFloors.size() && lifetimeRevenue > RevenueFloors[actualFloor]; ++actualFloor) {
        std::string name = fmt::format("ad_revenue_over_{0:g}", RevenueFloors[actualFloor]);
        std::ranges::replace(name, '.', '_');
        if (analytics) analytics->LogEventOnce(name);
    }
    KeyValueStore::SetString(RevenueKey, fmt::format("{0}", lifetimeRevenue));
}

void AdImpressionTracker::TrackImpressionInFacebook() {
    const auto remote = Core::GetService<IFirebaseRemoteConfigService>();
    // Returning before the loop leaves actualFbFloor in place, so floors passed in the meantime
    // are reported by a later call once the remote values are loaded.
    if (!remote || !remote->IsRemoteConfigLoaded()) return;
    while (actualFbFloor + 1 < SocialFloors.size() && lifetimeRevenue >= SocialFloors[actualFbFloor + 1]) {
        ++actualFbFloor;
        SentImpressionToFacebook();
    }
}

void AdImpressionTracker::SentImpressionToFacebook() const {
    plugins::Social& social = plugins::Phone::Current().social;
    if (!social.IsInitialized()) return;
    // Index 3 gives ad_revenue_0_30_usd. From index 6 on, only the purchase below can be logged.
    if (actualFbFloor < MaxFbEventFloor) social.LogAppEvent(fmt::format("ad_revenue_0_{0}0_usd", actualFbFloor));
    if (plugins::ToUpper(IFirebaseRemoteConfigService::Find("FB_TRACKING_IMPRESSION").value_or("")) == "TRUE") {
        social.LogPurchase(SocialFloorStep, "USD");
    }
}

void ImpressionUploader::OnCreate() {
    // The queue must be filled first, because the upload loop ends as soon as it finds the list
    // empty.
    DeserializeImpressions();
    upload = SendingImpressionData();
}

void ImpressionUploader::Enqueue(plugins::Parameters record, const std::string& mediationName) {
    plugins::Set(record, "ad_mediation", mediationName);
    plugins::Set(record, "app_id", QNSDK::GetAppId());
    plugins::Set(record, "appsflyer_id", plugins::Phone::Current().attribution.DeviceId());
    plugins::Set(record, "server_version", ServerVersion);
    plugins::Set(record, "event_timestamp", UnixTime());
    impressionList.push_back(std::move(record));
    SerializeImpressions();
    KeyValueStore::Flush();
    // One loop at a time is enough: a running one finds the new record by itself, and a second
    // would post the same front record twice.
    if (upload.IsDone()) upload = SendingImpressionData();
}

void ImpressionUploader::SerializeImpressions() const {
    // Without this, an empty list would be stored as a lone "]", which can't be parsed.
    if (impressionList.empty()) return KeyValueStore::DeleteKey(QueueKey);
    std::string json;
    for (const plugins::Parameters& record : impressionList)
        json += (json.empty() ? '[' : ',') + plugins::ToJson(record);
    KeyValueStore::SetString(QueueKey, json + ']');
}

void ImpressionUploader::DeserializeImpressions() {
    if (!KeyValueStore::HasKey(QueueKey)) return;
    try {
        const auto list = engine::ContentNode::Parse(KeyValueStore::GetString(QueueKey), std::string(QueueKey));
        if (!list.IsList()) return;
        for (const engine::ContentNode& item : list.Items()) impressionList.push_back(plugins::ReadParameters(item));
    } catch (const engine::ContentError& error) {
        // Drops the records read before the error, so the queue is restored whole or not at all.
        impressionList.clear();
        Log::ErrorFormat("AdImpressionTracker :: DeserializeImpressions :: Can't Deserialize impression list :: {0}",
                         error.what());
    }
}

engine::Task<> ImpressionUploader::SendingImpressionData() {
    constexpr int Ok = 200;
    int failCount = 0;
    while (!impressionList.empty()) {
        plugins::Set(impressionList.front(), "request_timestamp", UnixTime());
        const engine::HttpResponse response = co_await Post(impressionList.front());
        if (!response.IsSuccess() || response.status != Ok) {
            ++failCount;
            // Successive failures wait 1, 8, then 27 seconds. The failed record stays first and
            // holds back those behind it.
            co_await engine::Seconds(std::pow(failCount, 3));
            continue;
        }
        failCount = 0;
        LogReply(response.body);
        // Enqueue only appends, so the front is still the record that was posted, even if others
        // arrived during the wait.
        impressionList.erase(impressionList.begin());
        SerializeImpressions();
    }
}

}  // namespace Tarvex::Quenly
