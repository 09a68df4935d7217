/*
 * Hands out the device's advertising identifier as a task, and lets those who ask while a query
 * runs wait on the same one. The platform class starts the plug-in's query and turns the answer
 * into an info. The common class then stores the consent status, raises the change event and
 * completes the waiting task, in that order.
 */
#include "sdk/services/identity/advertising_id_service.h"

#include "core/log.h"
#include "engine/runtime/log.h"
#include "sdk/plugins/phone.h"

namespace Halvenir::AdvertisingId {

namespace {

using Privacy::ConsentStatus;

/// Enough to tell two devices apart in a log, but not to follow one.
std::string Masked(std::string_view id) {
    constexpr std::size_t ShownLength = 4;
    // Up to eight characters nothing is shown, as the last four would be half of the text or more.
    // Nine characters give `***` and the last four.
    return id.size() > 2 * ShownLength ? fmt::format("***{0}", id.substr(id.size() - ShownLength)) : "***";
}

}  // namespace

void IAdvertisingIdService::Describe(engine::Type<IAdvertisingIdService>& type) {
    type.Interface().Base<ICoreService>().Attribute(Initialization::ServiceIdentifyingTypeAttribute{});
}

void AdvertisingIdService::Describe(engine::Type<AdvertisingIdService>& type) {
    type.Base<CoreService>().Base<IAdvertisingIdService>();
}

engine::Task<AdvertisingIdInfo> AdvertisingIdService::GetAdvertisingIdInfoAsync() {
    Log::InfoFormat("{0}::GetAdvertisingIdInfo", "AdvertisingIdService");
    if (pendingQuery) return pendingQuery->GetTask();
    // The source is stored before the fetch begins, so even an answer that comes during that call
    // finds it. The task is taken out first as well, because such an answer empties
    // `pendingQuery`.
    engine::Task<AdvertisingIdInfo> query = pendingQuery.emplace().GetTask();
    FetchAdvertisingIdInfo();
    return query;
}

void AdvertisingIdService::OnAdvertisingIdInfoReceived(const AdvertisingIdInfo& info) {
    Log::InfoFormat("{0}::OnAdvertisingIdInfoReceived AdvertisingIdInfo.ConsentStatus: {1} AdvertisingIdInfo.Id: {2}",
                    "AdvertisingIdService", ToString(info.consentStatus), Masked(info.id));
    // Emptied before anyone is told, so whoever asks again from a listener or after waiting starts
    // a new query instead of joining the one that is ending.
    const auto query = std::exchange(pendingQuery, std::nullopt);
    // Those who wait go on inside `Complete`, and must find the new status.
    if (std::exchange(cachedConsentStatus, info.consentStatus) != info.consentStatus) {
        // Going from `Unknown` to `Denied` raises the event, a second `Denied` does not.
        engine::Contain("AdvertisingIdService", [&] { ConsentStatusChanged.Raise(info.consentStatus); });
    }
    if (query) query->Complete(info);
}

namespace Android {

void AndroidAdvertisingIdService::FetchAdvertisingIdInfo() {
    Log::InfoFormat("{0}::FetchAdvertisingIdInfo", "AndroidAdvertisingIdService");
    Query();
}

engine::Task<> AndroidAdvertisingIdService::Query() {
    const plugins::AdvertisingIdAnswer answer = co_await plugins::Phone::Current().device.FetchAdvertisingId();
    Log::InfoFormat("{0}::AdvertisingIdInfoReceived isLimitAdTrackingEnabled: {1} id: {2} errorMessage: {3}",
                    "AndroidAdvertisingIdService", answer.isTrackingLimited, Masked(answer.id), answer.errorMessage);
    OnAdvertisingIdInfoReceived({
        .isSupported = true,
        .id = answer.id,
        .consentStatus = answer.isTrackingLimited ? ConsentStatus::Denied : ConsentStatus::Granted,
        .errorMessage = answer.errorMessage,
    });
}

}  // namespace Android

}  // namespace Halvenir::AdvertisingId
