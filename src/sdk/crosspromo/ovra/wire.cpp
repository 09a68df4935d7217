/*
 * Binds the records of the server exchange to their JSON names and holds the helpers that both the
 * impression target and the waterfall source use. Each Describe lists its record's members for the
 * serializer, in both directions. The helpers turn a device answer into the identifier to send,
 * mask that identifier in logged bodies and build the endpoint addresses.
 */
#include "sdk/crosspromo/ovra/wire.h"

#include "core/log.h"
#include "engine/platform/url.h"

namespace Halvenir::CrossPromo::Ovra {

// The quoted names are the contract with the server; a member may be renamed freely as long as its
// text stays.
void QueuePayload::Describe(engine::Type<QueuePayload>& type) {
    type.Field("idfa", &QueuePayload::idfa);
    type.Field("idfv", &QueuePayload::idfv);
    type.Field("app_id", &QueuePayload::app_id);
    type.Field("device_region", &QueuePayload::device_region);
    type.Field("device_language", &QueuePayload::device_language);
    type.Field("ad_units", &QueuePayload::ad_units);
}

void PayloadBase::Describe(engine::Type<PayloadBase>& type) {
    type.Field("tracking_idfa", &PayloadBase::tracking_idfa);
    type.Field("tracking_idfv", &PayloadBase::tracking_idfv);
    type.Field("app_id", &PayloadBase::app_id);
}

// The base adds the identifiers and app_id to the event's own fields, so they need no entries of
// their own here.
void EventPayload::Describe(engine::Type<EventPayload>& type) {
    type.Base<PayloadBase>();
    type.Field("event_type", &EventPayload::event_type);
    type.Field("placement_name", &EventPayload::placement_name);
    type.Field("promoted_app_name", &EventPayload::promoted_app_name);
    type.Field("promoted_app_id", &EventPayload::promoted_app_id);
    type.Field("promoted_app_type", &EventPayload::promoted_app_type);
    type.Field("url", &EventPayload::url);
    type.Field("asset", &EventPayload::asset);
}

// QueueElement takes these fields in through its Base call and adds "assets", whose shape depends
// on the unit.
void QueueResponseElement::Describe(engine::Type<QueueResponseElement>& type) {
    type.Field("app_id", &QueueResponseElement::app_id);
    type.Field("app_store_product_page_id", &QueueResponseElement::app_store_product_page_id);
    type.Field("alternative_click_url", &QueueResponseElement::alternative_click_url);
    type.Field("app_name", &QueueResponseElement::app_name);
    type.Field("click_url", &QueueResponseElement::click_url);
    type.Field("impression_url", &QueueResponseElement::impression_url);
    type.Field("app_type", &QueueResponseElement::app_type);
}

void BannerAssets::Describe(engine::Type<BannerAssets>& type) {
    type.Field("standard", &BannerAssets::standard);
    type.Field("ipad", &BannerAssets::ipad);
}

void VideoAssets::Describe(engine::Type<VideoAssets>& type) {
    type.Field("video", &VideoAssets::video);
}

void PageAssets::Describe(engine::Type<PageAssets>& type) {
    type.Field("html", &PageAssets::html);
    type.Field("video", &PageAssets::video);
}

void QueueAdUnits::Describe(engine::Type<QueueAdUnits>& type) {
    type.Field("banner", &QueueAdUnits::banner);
    type.Field("interstitial", &QueueAdUnits::interstitial);
    type.Field("rewarded", &QueueAdUnits::rewarded);
    type.Field("video", &QueueAdUnits::video);
}

void QueueResponse::Describe(engine::Type<QueueResponse>& type) {
    type.Field("app", &QueueResponse::app);
    type.Field("ad_units", &QueueResponse::ad_units);
}

// Two wire names differ from their members: promotedAppId is "promoted_app" and promotingAppId is
// "source_app".
void SignResponse::Describe(engine::Type<SignResponse>& type) {
    type.Field("promoted_app", &SignResponse::promotedAppId);
    type.Field("source_app", &SignResponse::promotingAppId);
    type.Field("nonce", &SignResponse::nonce);
    type.Field("signature", &SignResponse::signature);
    type.Field("campaign_id", &SignResponse::campaignId);
    type.Field("timestamp", &SignResponse::timestamp);
}

// Support is tested first, so an unsupported platform is logged as plain information even if it
// also brings an error message.
std::string IdentifierOf(const AdvertisingId::AdvertisingIdInfo& info) {
    if (!info.isSupported) {
        Log::Info("[ovra] This platform does not support advertising identifier.");
        return std::string(ZeroIdentifier);
    }
    if (!info.errorMessage.empty()) {
        Log::Error("[ovra] There was an error fetching advertising identifier " + info.errorMessage);
        return std::string(ZeroIdentifier);
    }
    return info.id;
}

// Hyphens stay, so the shape of the identifier can still be seen: "ab-cdefgh" becomes "**-**efgh".
// The length does not change.
std::string MaskIdentifier(std::string_view identifier) {
    constexpr std::size_t Shown = 4;
    std::string masked(identifier);
    // Written as a sum because masked.size() - Shown would wrap around for a text shorter than
    // four characters.
    for (std::size_t index = 0; index + Shown < masked.size(); ++index) {
        if (masked[index] != '-') masked[index] = '*';
    }
    return masked;
}

std::string WithoutIdentifier(std::string text, std::string_view identifier) {
    // An empty identifier would be found at position 0 again and again, and the loop below would
    // not end.
    if (identifier.empty()) return text;
    const std::string masked = MaskIdentifier(identifier);
    // The search goes on behind the masked copy. An identifier of four characters or fewer is its
    // own mask, so searching from the same place would find it forever.
    for (auto found = text.find(identifier); found != std::string::npos;
         found = text.find(identifier, found + masked.size())) {
        text.replace(found, identifier.size(), masked);
    }
    return text;
}

// Replaces the configured path and does not append to it: "/v1" with "api/queue" gives
// "/api/queue". Callers leave out the leading slash. An address that can't be parsed comes back
// unchanged.
std::string EndpointUrl(const std::string& serviceUrl, std::string_view path) {
    auto url = engine::Url::Parse(serviceUrl);
    if (!url) return serviceUrl;
    url->path = "/" + std::string(path);
    return url->ToString();
}

}  // namespace Halvenir::CrossPromo::Ovra
