#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/crosspromo/contracts.h"
#include "sdk/services/identity/advertising_id_service.h"

// The records that the server and we exchange. Members keep the server's names; an empty text goes out as null.
namespace Halvenir::CrossPromo::Ovra {

/// The advertising identifier that is sent without consent or without an identifier.
inline constexpr std::string_view ZeroIdentifier = "00000000-0000-0000-0000-000000000000";

using NullableText = std::optional<std::string>;

inline NullableText NullIfEmpty(const std::string& text) {
    return text.empty() ? std::nullopt : NullableText(text);
}

/// The body of "api/queue".
struct QueuePayload {
    static void Describe(engine::Type<QueuePayload>& type);

    NullableText idfa;
    NullableText idfv;
    NullableText app_id;
    NullableText device_region;
    NullableText device_language;
    std::vector<std::string> ad_units;
};

/// What every event carries, after the event's own members.
struct PayloadBase {
    static void Describe(engine::Type<PayloadBase>& type);

    NullableText tracking_idfa;
    NullableText tracking_idfv;
    NullableText app_id;
};

/// The body of "api/event".
struct EventPayload : PayloadBase {
    static void Describe(engine::Type<EventPayload>& type);

    NullableText event_type;
    NullableText placement_name;
    NullableText promoted_app_name;
    NullableText promoted_app_id;
    NullableText promoted_app_type;
    NullableText url;
    NullableText asset;
};

/// What the answer says of every campaign, whatever its unit.
struct QueueResponseElement {
    static void Describe(engine::Type<QueueResponseElement>& type);

    std::string app_id;
    std::string app_store_product_page_id;
    std::string alternative_click_url;
    std::string app_name;
    std::string click_url;
    std::string impression_url;
    std::string app_type;
};

struct BannerAssets {
    static void Describe(engine::Type<BannerAssets>& type);

    std::string standard;
    /// For wide banners.
    std::string ipad;
};

struct VideoAssets {
    static void Describe(engine::Type<VideoAssets>& type);

    std::string video;
};

struct PageAssets {
    static void Describe(engine::Type<PageAssets>& type);

    std::string html;
    std::string video;
};

template <class Assets>
struct QueueElement : QueueResponseElement {
    static void Describe(engine::Type<QueueElement>& type) {
        type.template Base<QueueResponseElement>();
        type.Field("assets", &QueueElement::assets);
    }

    std::shared_ptr<Assets> assets;
};

using BannerQueueResponseElement = QueueElement<BannerAssets>;
using EmbeddedSquareQueueResponseElement = QueueElement<VideoAssets>;
using InterstitialQueueResponseElement = QueueElement<PageAssets>;
using RewardedQueueResponseElement = QueueElement<PageAssets>;

template <class Element>
using ElementList = std::shared_ptr<std::vector<std::shared_ptr<Element>>>;

/// The four lists; the embedded square's is called "video".
struct QueueAdUnits {
    static void Describe(engine::Type<QueueAdUnits>& type);

    ElementList<BannerQueueResponseElement> banner;
    ElementList<InterstitialQueueResponseElement> interstitial;
    ElementList<RewardedQueueResponseElement> rewarded;
    ElementList<EmbeddedSquareQueueResponseElement> video;
};

/// The answer of "api/queue".
struct QueueResponse {
    static void Describe(engine::Type<QueueResponse>& type);

    std::string app;
    std::shared_ptr<QueueAdUnits> ad_units;
};

/// An attribution signature for another platform; this source only ever gives an empty one.
struct SignResponse final : IAdSignature {
    static void Describe(engine::Type<SignResponse>& type);

    std::string Signature() const override { return signature; }
    std::string Nonce() const override { return nonce; }
    std::int64_t Timestamp() const override { return timestamp; }
    std::uint16_t CampaignId() const override { return campaignId; }
    std::string PromotedAppId() const override { return promotedAppId; }
    std::string PromotingAppId() const override { return promotingAppId; }

    std::string promotedAppId;
    std::string promotingAppId;
    std::string nonce;
    std::string signature;
    std::uint16_t campaignId = 0;
    std::int64_t timestamp = 0;
};

/// The identifier of the device's answer, or the zero identifier when it has none; logs why not.
std::string IdentifierOf(const AdvertisingId::AdvertisingIdInfo& info);

/// The identifier as a log may show it: all but its last four characters hidden.
std::string MaskIdentifier(std::string_view identifier);
/// The text with every occurrence of the identifier masked.
std::string WithoutIdentifier(std::string text, std::string_view identifier);

/// The server's address with the path replaced, such as "api/queue".
std::string EndpointUrl(const std::string& serviceUrl, std::string_view path);

}  // namespace Halvenir::CrossPromo::Ovra
