/*
 * Reports a shown campaign to the configured server as a "display" event when the campaign brings
 * no impression address itself. Initialize reads the app's identifier and starts the identifier
 * fetch if consent is granted or no consent service exists; a later grant starts it through the
 * consent event. ExecuteImpression looks at consent anew, builds the payload and awaits
 * SendRequest, which turns failures into log lines. The shared state is idfa: the fetch writes it
 * and an impression copies it, so neither waits for the other.
 */
#include "sdk/crosspromo/ovra/ovra_impression_target.h"

#include "core/config/config.h"
#include "core/core.h"
#include "core/exceptions.h"
#include "core/json/json.h"
#include "core/log.h"
#include "engine/platform/http.h"
#include "sdk/crosspromo/ovra/ovra_config.h"
#include "sdk/plugins/phone.h"
#include "sdk/services/consent/consent_service.h"
#include "sdk/services/identity/advertising_id_service.h"

namespace Halvenir::CrossPromo::Ovra {

namespace {

using Privacy::ConsentStatus;
using Privacy::ConsentType;

// The square is "default" here but "video" in the queue request, so the two sets of names must not
// be merged. A value outside the enum throws from ExecuteImpression to its caller, before
// SendRequest and its catch are reached.
std::string PlacementName(AdUnit unit) {
    switch (unit) {
        case AdUnit::EmbeddedSquare: return "default";
        case AdUnit::Banner: return "banner";
        case AdUnit::Interstitial: return "interstitial";
        case AdUnit::Rewarded: return "rewarded";
    }
    throw UnitOutOfRange(unit);
}

void ThrowStatusOutOfRange() {
    Exceptions::Throw(
        std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'status')"));
}

}  // namespace

void OvraImpressionTarget::Initialize() {
    appId = plugins::Phone::Current().device.ApplicationIdentifier();
    const auto consent = Core::GetService<Privacy::IConsentService>();
    if (!consent) {
        Log::Warning(
            "[ovra] Consent Service implementation is not available in project. App might be liable for using IDFA "
            "w/o consent.");
        RequestAdvertisingIdentifier();
        return;
    }
    const ConsentStatus status = consent->GetConsentStatus(ConsentType::AdvertisingIdentifier);
    if (status == ConsentStatus::Granted) {
        RequestAdvertisingIdentifier();
    } else if (status != ConsentStatus::Unknown && status != ConsentStatus::Denied) {
        ThrowStatusOutOfRange();
    }
    // Subscribed whatever the present status, so that a grant given later in the session still
    // leads to a fetch.
    consent->ConsentStatusChanged.Add(this, &OvraImpressionTarget::ConsentServiceOnConsentStatusChanged);
}

void OvraImpressionTarget::Deinitialize() {
    if (const auto consent = Core::GetService<Privacy::IConsentService>())
        consent->ConsentStatusChanged.RemoveAll(this);
}

// A withdrawn consent leaves the fetched value in idfa; it stays out of events because
// ExecuteImpression asks for the status each time.
void OvraImpressionTarget::ConsentServiceOnConsentStatusChanged(ConsentType type, ConsentStatus status) {
    if (type != ConsentType::AdvertisingIdentifier) return;
    if (status == ConsentStatus::Granted) {
        RequestAdvertisingIdentifier();
    } else if (status != ConsentStatus::Unknown && status != ConsentStatus::Denied) {
        ThrowStatusOutOfRange();
    }
}

// The callers drop this task, so an exception has to be caught here to be noticed. After a failed
// fetch idfa keeps its former value.
engine::Task<> OvraImpressionTarget::RequestAdvertisingIdentifier() {
    const auto service = Core::GetService<AdvertisingId::IAdvertisingIdService>();
    if (!service) {
        idfa = ZeroIdentifier;
        co_return;
    }
    try {
        const AdvertisingId::AdvertisingIdInfo info = co_await service->GetAdvertisingIdInfoAsync();
        idfa = IdentifierOf(info);
    } catch (const std::exception& error) {
        Log::Error(std::string("[ovra] Error fetching Advertising Identifier. ") + error.what());
    }
}

// Gives true once SendRequest has ended, even if the request failed, because SendRequest reports
// nothing back.
engine::Task<bool> OvraImpressionTarget::ExecuteImpression(AdUnit unit, DisplayedAdInfo info) {
    // DefaultImpressionTarget takes the opposite case, so one campaign is not reported by both.
    if (!info.impressionTrackingUrl.empty()) co_return false;
    // A copy, because idfa may change while the request is under way, and the log must mask the
    // very text that was sent.
    std::string identifier = idfa;
    if (const auto consent = Core::GetService<Privacy::IConsentService>()) {
        // The two consents have different thresholds: analytics stops the event just when denied,
        // while the identifier needs a grant. With both Unknown, the event goes out with
        // ZeroIdentifier.
        if (consent->GetConsentStatus(ConsentType::Analytics) == ConsentStatus::Denied) co_return false;
        if (consent->GetConsentStatus(ConsentType::AdvertisingIdentifier) != ConsentStatus::Granted) {
            identifier = ZeroIdentifier;
        }
    }
    EventPayload payload;
    payload.event_type = "display";
    payload.placement_name = PlacementName(unit);
    payload.promoted_app_name = NullIfEmpty(info.promotedAppName);
    payload.promoted_app_id = NullIfEmpty(info.promotedAppId);
    payload.promoted_app_type = NullIfEmpty(info.promotedMediaType);
    payload.url = NullIfEmpty(info.clickTrackingUrl);
    payload.asset = NullIfEmpty(info.creationId);
    payload.tracking_idfa = NullIfEmpty(identifier);
    payload.app_id = NullIfEmpty(appId);
    co_await SendRequest(std::move(payload), identifier);
    co_return true;
}

// Both parameters are taken by value so that they live in the coroutine across the await.
engine::Task<> OvraImpressionTarget::SendRequest(EventPayload payload, std::string sentIdentifier) {
    try {
        const auto node = Core::Config()->GetDeserializedPropertyTree<OvraConfigNode>(OvraConfigNode::ConfigNodeKey);
        const engine::HttpRequest request{.url = EndpointUrl(node->serviceUrl, "api/event"),
                                          .method = "POST",
                                          .headers = {{"Content-Type", "application/json; charset=utf-8"}},
                                          .body = Serialization::Json::SerializeToString(payload)};
        const engine::HttpResponse response = co_await engine::Fetch(request);
        if (response.error != engine::HttpError::None) {
            Log::WarningFormat("[ovra] Failed to send impression event.\nException:{0}\nMessage:\n{1}", "HttpClient",
                               response.errorText);
        } else if (!response.HasSuccessStatus()) {
            Log::ErrorFormat("[ovra] Impression event failed server-side.\nHttp code:{0}\nMessage:\n{1}\nPayload: {2}",
                             response.status, response.body, WithoutIdentifier(request.body, sentIdentifier));
        }
    } catch (const std::exception& error) {
        Log::ErrorFormat("[ovra] Impression event failed client-side.\nException:{0}\nMessage:\n{1}",
                         typeid(error).name(), error.what());
    }
}

}  // namespace Halvenir::CrossPromo::Ovra
