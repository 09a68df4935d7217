/*
 * Fetches the campaign queue for the ad units switched on in the config and hands each unit's list
 * to its ad controller. Initialize loads the config and the app id, then lets the consent status
 * choose the path: wait for an answer, fetch the identifier first, or query at once. All paths
 * meet in QueryServiceForAds, which builds the payload; QueryForAdUnitsQueue sends it with
 * retries, and ProcessQueueResponse turns the answer into waterfall entries. A set configNode also
 * marks the source as running, so work that resumes after Deinitialize can stop.
 */
#include "sdk/crosspromo/ovra/ovra_waterfall_source.h"

#include "core/config/config.h"
#include "core/core.h"
#include "core/json/json.h"
#include "core/log.h"
#include "engine/async/waits.h"
#include "engine/platform/http.h"
#include "sdk/crosspromo/web_view_ads.h"
#include "sdk/services/consent/consent_service.h"
#include "sdk/services/identity/advertising_id_service.h"
#include "sdk/services/identity/application_metadata.h"

namespace Halvenir::CrossPromo::Ovra {

namespace {

using Privacy::ConsentStatus;
using Privacy::ConsentType;

// Three attempts mean two pauses of 3 seconds, so a server that fails at once is given up after
// about 6 seconds.
constexpr int Attempts = 3;
constexpr double RetrySeconds = 3;
constexpr int BadRequest = 400;
constexpr int NoContent = 204;
constexpr float WideBanner = 700;
/// A queue answer is a few kilobytes; a larger one is refused before it is read.
constexpr std::uint64_t LargestAnswer = 1 << 20;

// The content address serves twice, as the "video" asset, even for a banner, and as creationId,
// since the answer's elements have no member for a creation id.
WaterfallEntry EntryOf(const QueueResponseElement& element, std::string hostAssetUrl, const std::string& content) {
    return {.internalId = element.app_id,
            .targetPlacement = "default",
            .hostAssetUrl = std::move(hostAssetUrl),
            .contentAssetsUrl = {{"video", content}},
            .impressionUrl = element.impression_url,
            .clickUrl = element.click_url,
            .displayName = element.app_name,
            .creationId = content,
            .mediaType = element.app_type,
            .appStoreProductPageId = element.app_store_product_page_id,
            .alternativeClickUrl = element.alternative_click_url};
}

}  // namespace

// The config and the app id must be in place before the consent status is processed, because a
// granted or denied status can lead straight to a query that reads both.
void OvraWaterfallSource::Initialize(AdControllerGetter getAdController) {
    GetAdController = std::move(getAdController);
    configNode = Core::Config()->GetDeserializedPropertyTree<OvraConfigNode>(OvraConfigNode::ConfigNodeKey);
    const auto metadata = Core::GetService<Metadata::IApplicationMetadataService>();
    if (!metadata) throw std::runtime_error("The cross-promotion source needs the application metadata service.");
    appId = metadata->StoreApplicationIdentifier();
    Log::Info("Initializing OVRA waterfall source");
    if (const auto consent = Core::GetService<Privacy::IConsentService>()) {
        ProcessConsentStatus(consent->GetConsentStatus(ConsentType::AdvertisingIdentifier));
    } else {
        Log::Warning(
            "[ovra] Consent Service implementation is not available in project. App might be liable for using IDFA "
            "w/o consent.");
        GetIdfaAndRequestAds();
    }
}

// Clearing configNode makes QueryServiceForAds return early, for instance when an identifier fetch
// ends after this call. Without GetAdController, SetWaterfalls logs an error and touches no
// controller.
void OvraWaterfallSource::Deinitialize() {
    GetAdController = nullptr;
    configNode.reset();
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the identifier goes unread.
engine::Task<std::shared_ptr<IAdSignature>> OvraWaterfallSource::GetSkAdNetworkSignatureAsync(const std::string&,
                                                                                              AdUnit, std::uint32_t) {
    co_return std::make_shared<SignResponse>();
}

// Runs at the start and again from the consent handler. Unknown subscribes and waits, while
// Granted and Denied both end in a query. If the status is Unknown at the start and later Denied,
// the handler unsubscribes, comes back here and queries without fetching the identifier.
void OvraWaterfallSource::ProcessConsentStatus(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            if (const auto consent = Core::GetService<Privacy::IConsentService>()) {
                consent->ConsentStatusChanged.Add(this, &OvraWaterfallSource::ConsentServiceOnConsentStatusChanged);
            }
            return;
        case ConsentStatus::Granted: GetIdfaAndRequestAds(); return;
        // A denial still asks for campaigns. Nothing fetches the identifier on this path, so on a
        // first start the request carries ZeroIdentifier.
        case ConsentStatus::Denied: QueryServiceForAds(); return;
    }
    throw std::out_of_range("status");
}

// The subscription is dropped before the status is processed, as Unknown adds it again; otherwise
// handlers would pile up. Once the status is settled, later changes cause no second query. A
// change of another consent type returns early and keeps the subscription.
void OvraWaterfallSource::ConsentServiceOnConsentStatusChanged(ConsentType type, ConsentStatus status) {
    if (type != ConsentType::AdvertisingIdentifier) return;
    if (const auto consent = Core::GetService<Privacy::IConsentService>())
        consent->ConsentStatusChanged.RemoveAll(this);
    // After the end it neither asks nor subscribes again.
    if (configNode) ProcessConsentStatus(status);
}

// A missing service, an unsupported platform or a reported error still leads to a query with
// ZeroIdentifier. An exception from the fetch skips the query, so no campaigns are asked for.
engine::Task<> OvraWaterfallSource::GetIdfaAndRequestAds() {
    try {
        if (const auto service = Core::GetService<AdvertisingId::IAdvertisingIdService>()) {
            const AdvertisingId::AdvertisingIdInfo info = co_await service->GetAdvertisingIdInfoAsync();
            idfa = IdentifierOf(info);
        } else {
            Log::Warning(
                "[ovra] Advertisements service is not available in the project, and the advertising identifier can't "
                "be fetched");
            idfa = ZeroIdentifier;
        }
        // Must follow both branches, because the payload copies idfa as it stands at this moment.
        QueryServiceForAds();
    } catch (const std::exception& error) {
        Log::Error(std::string("[ovra] Error fetching Advertising Identifier. ") + error.what());
    }
}

void OvraWaterfallSource::QueryServiceForAds() {
    if (!configNode) return;
    if (appId.empty()) {
        Log::Warning("[ovra] App Id is not set in Ovra Config Node. Won't query service for ads.");
        return;
    }
    const OvraConfigNode& node = *configNode;
    if (!node.queryForBanners && !node.queryForEmbeddedSquare && !node.queryForInterstitials &&
        !node.queryForRewarded) {
        Log::Warning(
            "[ovra] There's no ad unit for which 'Use' is marked as 'true' in the Ovra Config Node. Won't query "
            "service for ads.");
        return;
    }
    // ZeroIdentifier is not an empty text, so it goes out as written and not as null. The member
    // idfv is left unset.
    QueuePayload payload{.idfa = NullIfEmpty(idfa),
                         .app_id = NullIfEmpty(appId),
                         .device_region = NullIfEmpty(Metadata::SystemLocaleProvider::Region()),
                         .device_language = NullIfEmpty(Metadata::SystemLocaleProvider::Language())};
    // These are the server's names, and its answer uses the same ones for its lists. With banners
    // and rewarded switched on, ad_units becomes "banner", "rewarded". The check above ensures at
    // least one name.
    for (const auto& [isAsked, unit] :
         {std::pair{node.queryForBanners, "banner"}, std::pair{node.queryForEmbeddedSquare, "video"},
          std::pair{node.queryForInterstitials, "interstitial"}, std::pair{node.queryForRewarded, "rewarded"}}) {
        if (isAsked) payload.ad_units.emplace_back(unit);
    }
    QueryForAdUnitsQueue(std::move(payload));
}

// Tries until the server gives a usable status, refuses the request as bad, or the attempts run
// out. The caller does not await the task, so its exceptions end in the log here.
engine::Task<> OvraWaterfallSource::QueryForAdUnitsQueue(QueuePayload payload) {
    try {
        // Built once before the loop, so each attempt sends the same body, and the retries no
        // longer need configNode for the address.
        const engine::HttpRequest request{.url = EndpointUrl(configNode->serviceUrl, "api/queue"),
                                          .method = "POST",
                                          .headers = {{"Content-Type", "application/json; charset=utf-8"}},
                                          .body = Serialization::Json::SerializeToString(payload),
                                          .maxResponseSize = LargestAnswer};
        for (int attempt = 1; attempt <= Attempts; ++attempt) {
            Log::InfoFormat("Querying {0} on attempt {1} of {2}", request.url, attempt, Attempts);
            const engine::HttpResponse response = co_await engine::Fetch(request);
            const bool isAnswered = response.error == engine::HttpError::None;
            // The next attempt would send the same body and be refused again, so this status ends
            // the loop. The identifier is masked before the body is logged.
            if (isAnswered && response.status == BadRequest) {
                Log::Error("[ovra] Bad Request. No retry attempts will be made.\nRequest sent:" +
                           WithoutIdentifier(request.body, idfa) + "\nResponse received:" + response.body);
                co_return;
            }
            if (isAnswered && response.HasSuccessStatus()) {
                // 204 counts as success but has no body, so it must be told apart before the
                // parser sees it.
                if (response.status == NoContent) {
                    Log::Info("[ovra] queue request was successful, but no content is available for this app.");
                } else {
                    // An exception from here leaves the loop for the catch below, so an answer
                    // that can't be used is not asked for again.
                    ProcessQueueResponse(response.body);
                }
                co_return;
            }
            // Code 0 in this message means that no answer came at all.
            Log::WarningFormat(
                "[ovra] Could not fetch data from server on attempt {0} of {1}. Http return code: {2}. Waiting {3} "
                "seconds to retry.",
                attempt, Attempts, isAnswered ? response.status : 0, RetrySeconds);
            // After failed attempts 1 and 2 there is a pause; after attempt 3 the loop ends
            // without one.
            if (attempt == Attempts) {
                Log::ErrorFormat("[ovra] Could not fetch queue data after {0} failed attempts.", Attempts);
            } else {
                co_await engine::RealSeconds(RetrySeconds);
            }
        }
    } catch (const std::exception& error) {
        Log::ErrorFormat("[ovra] Exception during communication with server.\n{0}", error.what());
    }
}

// Handles the units one after another: banner, square, interstitial, rewarded. If one throws, the
// earlier controllers keep their new lists and the later ones are not reached.
void OvraWaterfallSource::ProcessQueueResponse(const std::string& text) {
    const auto response = Serialization::Json::DeserializeFromString<QueueResponse>(text);
    if (!response) {
        Log::Warning("[ovra] Queue response was successful, but the response body is null!");
        return;
    }
    // A different app id is just logged; the campaigns are used all the same.
    if (response->app != appId) {
        Log::WarningFormat("[ovra] Queue response has a different app id than queried!. Queried: `{0}` Got: `{1}`",
                           appId, response->app);
    }
    if (!response->ad_units) throw std::runtime_error("The answer has no \"ad_units\".");
    const QueueAdUnits& units = *response->ad_units;
    // This second owner keeps the node alive while controllers are called, even if such a call
    // leads to Deinitialize, which resets configNode. The banner lambda refers to the node too.
    const auto keptNode = configNode;
    const OvraConfigNode& node = *keptNode;
    if (node.queryForBanners) {
        // The comparison is strict: a width of 700 takes the standard image, 701 the ipad one.
        const bool isWide = BannerController::GetSupportedBannerSize().x > WideBanner;
        SetWaterfalls(AdUnit::Banner, units.banner, "banners", [&](const BannerQueueResponseElement& element) {
            return EntryOf(element, node.bannerHtmlContainer, isWide ? element.assets->ipad : element.assets->standard);
        });
    }
    if (node.queryForEmbeddedSquare) {
        SetWaterfalls(AdUnit::EmbeddedSquare, units.video, "embedded squares",
                      [](const EmbeddedSquareQueueResponseElement& element) {
                          return EntryOf(element, "", element.assets->video);
                      });
    }
    // One lambda serves both units because their element types are aliases of the same
    // QueueElement<PageAssets>. If the types part, it needs a second version.
    const auto page = [](const InterstitialQueueResponseElement& element) {
        return EntryOf(element, element.assets->html, element.assets->video);
    };
    if (node.queryForInterstitials) SetWaterfalls(AdUnit::Interstitial, units.interstitial, "interstitials", page);
    if (node.queryForRewarded) SetWaterfalls(AdUnit::Rewarded, units.rewarded, "rewarded", page);
}

// The body can stand in this source file because its uses are here; a call from another file would
// not link without an instantiation.
template <class Element, class Convert>
void OvraWaterfallSource::SetWaterfalls(AdUnit unit, const ElementList<Element>& list, std::string_view name,
                                        Convert convert) {
    // A missing or empty list leaves the controller with whatever it had; it is not told to clear.
    if (!list || list->empty()) {
        Log::Warning(fmt::format("[ovra] Response for {} was successful, but the queue is empty!", name));
        return;
    }
    IAdUnitController* controller = GetAdController ? GetAdController(unit) : nullptr;
    if (!controller) {
        Log::Error("[ovra] Could not communicate with Ad Controller to set waterfalls data");
        return;
    }
    std::vector<WaterfallEntry> entries;
    // The entries are complete before the controller sees them. If the second of three elements
    // lacks its assets, the throw comes first and the controller gets none of the three. The check
    // also protects the converters, which read assets without testing it.
    for (const auto& element : *list) {
        if (!element || !element->assets) throw std::runtime_error(fmt::format("An element of {} is empty.", name));
        entries.push_back(convert(*element));
    }
    controller->SetWaterfallsData(entries);
}

}  // namespace Halvenir::CrossPromo::Ovra
