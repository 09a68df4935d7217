/*
 * Shows web-view ads through a plug-in and turns its text events back into calls on the ad they
 * name. A controller makes an ad under a fresh identifier and keeps it in `activeAds`; showing the
 * ad hands the plug-in that identifier, the host page's path and a JSON description of the
 * content. Events come back through `WebViewListener` to the main thread, where `HandleAdEvent`
 * picks the controller by unit and its `OnAdEvent` finds the ad. Clicks and impressions go on to
 * the current `CrossPromoService`.
 */
#include "sdk/crosspromo/web_view_ads.h"

#include <random>

#include "core/exceptions.h"
#include "core/host/thread_utility.h"
#include "core/json/json.h"
#include "core/log.h"
#include "engine/math/random.h"
#include "sdk/crosspromo/cross_promo_service.h"

namespace Halvenir::CrossPromo {

namespace {

using plugins::WebViewKind;
using plugins::WebViews;

/// A version 4 identifier in its 36 characters. Its own stream, so that ads do not disturb the game's chance.
std::string NewIdentifier() {
    // Seeded once, on the first call; later calls go on along the same stream.
    static engine::RandomStream stream(std::random_device{}());
    const std::uint64_t high = stream.Bits();
    const std::uint64_t low = stream.Bits();
    // Padding to 16 digits each keeps the cuts below in place. The masks fix the 13th digit to 4
    // and the top two bits of `low` to 10, so a `low` that starts with f comes out starting with
    // b.
    const std::string hex = fmt::format("{:016x}{:016x}", (high & ~0xf000ull) | 0x4000ull,
                                        (low & 0x3fffffffffffffffull) | 0x8000000000000000ull);
    return fmt::format("{}-{}-{}-{}-{}", hex.substr(0, 8), hex.substr(8, 4), hex.substr(12, 4), hex.substr(16, 4),
                       hex.substr(20));
}

std::string_view KindName(AdUnit unit) {
    return unit == AdUnit::Banner ? "banner" : unit == AdUnit::Rewarded ? "rewarded" : "interstitial";
}

/// Hears the plug-in on its thread, and carries each event to the main thread.
class WebViewListener final : public plugins::WebViewAdEventListener {
public:
    explicit WebViewListener(AdUnit unit) : unit(unit) {}

    void OnAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data) override {
        // The lambda copies the unit and the strings instead of holding `this`, so it can run
        // after the listener and the plug-in's call are gone.
        Utility::ThreadUtility::ExecuteOnMainThread(
            [unit = unit, adId, eventId, data] { WebViewAdController::HandleAdEvent(unit, adId, eventId, data); });
    }

private:
    AdUnit unit;
};

}  // namespace

bool ReadFlag(std::string_view text) {
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return false;
    // For " TRUE\n" the start is 1 and the last letter is at 4, so 4 + 1 - 1 = 4 characters
    // remain. The size is tested first because `std::equal` reads as many characters from "true"
    // as `text` has.
    text = text.substr(start, text.find_last_not_of(" \t\r\n") + 1 - start);
    return text.size() == 4 && std::equal(text.begin(), text.end(), "true", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

bool WebViewAd::CanBeUsed() const {
    if (!isDestroyed) return true;
    Exceptions::Throw(std::logic_error(DisposedAdMessage));
    // The `Show` methods test this result, so nothing reaches the plug-in even if `Throw` returns.
    return false;
}

void ContentDescription::Describe(engine::Type<ContentDescription>& type) {
    type.Field("$asset_path_0$", &ContentDescription::assetPath);
}

std::string WebViewAd::Description() const {
    return Serialization::Json::SerializeToString(ContentDescription{localContentAssetUrl});
}

void WebViewAd::LogShow(std::string_view kind) const {
    Log::Info(fmt::format("[CP] Show {} with id {}.\nHost asset {}\nContents:{}", kind, identifier, localHostAssetUrl,
                          Description()));
}

void WebViewAd::Click() {
    ReportClick();
}

// `Clicked` is raised whatever the service answers, and also when there is no service. An
// exception from the service skips it and ends in the log, since `Click` does not wait for this
// task.
engine::Task<> WebViewAd::ReportClick() {
    try {
        const auto service = CrossPromoService::Current();
        if (service) co_await service->ExecuteClickAsync(unit, currentlyDisplayedAdInfo);
        Clicked.Raise();
    } catch (const std::exception& error) {
        Log::ErrorFormat("[CP] Exception during click.\n{0}", error.what());
    }
}

void WebViewAd::Impress() {
    // The flag is set before the service is looked up, so an impression without a service is not
    // tried again later.
    if (std::exchange(impressionTracked, true)) return;
    if (const auto service = CrossPromoService::Current()) service->ExecuteImpression(unit, currentlyDisplayedAdInfo);
}

void WebViewAd::OnAdExecuted(bool success) {
    if (success) {
        // A repeated "shown" raises `Shown` again, but `Impress` reports just once.
        Impress();
        Shown.Raise();
    } else {
        ShowFailed.Raise();
    }
}

void Interstitial::Show() {
    if (!CanBeUsed()) return;
    LogShow("interstitial");
    WebViews::Current().ShowInterstitial(identifier, localHostAssetUrl, Description());
    WebViews::Current().SetAdEventListener(WebViewKind::Interstitial, WebViewAdController::Listener(Unit));
}

void Interstitial::Hide() {
    Hidden.Raise();
    isDestroyed = true;
}

void Rewarded::Show() {
    if (!CanBeUsed()) return;
    LogShow("rewarded");
    WebViews::Current().ShowRewarded(identifier, localHostAssetUrl, Description());
    WebViews::Current().SetAdEventListener(WebViewKind::Rewarded, WebViewAdController::Listener(Unit));
}

void Rewarded::HideWithResult(bool grant) {
    // Both fields are set before the events, so a listener of either one already reads the final
    // `GrantReward`.
    isDestroyed = true;
    grantReward = grant;
    HiddenWithResult.Raise(grant);
    Hidden.Raise();
}

void Banner::Show() {
    if (!CanBeUsed()) return;
    LogShow("banner");
    WebViews::Current().SetAdEventListener(WebViewKind::Banner, WebViewAdController::Listener(Unit));
    WebViews::Current().ShowBanner(identifier, localHostAssetUrl, Description());
}

// Leaves `isDestroyed` alone, which is what lets `Show` work again.
void Banner::Hide() {
    Log::Info("[CP] Hide banner");
    WebViews::Current().HideBanner();
    Hidden.Raise();
}

// The ad stays in `activeAds` until the plug-in's "unloaded" event removes it.
void Banner::Destroy() {
    isDestroyed = true;
    WebViews::Current().UnloadBanner();
}

std::shared_ptr<plugins::WebViewAdEventListener> WebViewAdController::Listener(AdUnit unit) {
    return std::make_shared<WebViewListener>(unit);
}

std::shared_ptr<IAd> WebViewAdController::GetAdForPlacement(const std::string& placement) {
    const auto campaign = NextCampaign(placement, true);
    if (!campaign) return nullptr;
    const auto ad = MakeAd(NewIdentifier(), *campaign, campaign->InfoFor(placement));
    // The map shares ownership, so the ad can still receive its events after the caller lets go of
    // it.
    activeAds[ad->Identifier()] = ad;
    return ad;
}

void WebViewAdController::Initialize() {
    // A raw pointer is stored, so `Deinitialize` must run before the controller is destroyed.
    controllers[static_cast<int>(SupportedAdUnit())] = this;
}

void WebViewAdController::Deinitialize() {
    WebViewAdController*& controller = controllers[static_cast<int>(SupportedAdUnit())];
    // Clears the slot only if it is still this controller's; one that registered later for the
    // same unit stays.
    if (controller == this) controller = nullptr;
}

void WebViewAdController::HandleAdEvent(AdUnit unit, const std::string& adId, const std::string& eventId,
                                        const std::string& data) {
    const auto index = static_cast<std::size_t>(unit);
    if (index >= controllers.size()) return;
    WebViewAdController* controller = controllers[index];
    std::string kind(KindName(unit));
    if (!controller) {
        kind[0] = static_cast<char>(std::toupper(kind[0]));
        Log::ErrorFormat("[CP] {0} event received, but the controller is not set!", kind);
    } else if (!controller->OnAdEvent(adId, eventId, data)) {
        Log::Error(
            fmt::format("[CP] Unrecognized ad event {} for {} with id {} and data: {}", eventId, kind, adId, data));
    }
}

std::shared_ptr<WebViewAd> WebViewAdController::Find(const std::string& adId, std::string_view event) const {
    const auto found = activeAds.find(adId);
    if (found != activeAds.end()) return found->second;
    const std::string_view kind = KindName(SupportedAdUnit());
    // For a banner, a missing ad gives null without a warning.
    if (SupportedAdUnit() != AdUnit::Banner) {
        const std::string_view article = event == "executed" ? "an" : "a";
        Log::Warning(fmt::format("Received {} '{}' event for {} which is no longer available.", article, event, kind));
    }
    return nullptr;
}

bool InterstitialController::OnAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
    if (eventId == "click") {
        if (const auto ad = Find(adId, "clicked")) ad->Click();
    } else if (eventId == "hidden") {
        if (const auto ad = Find(adId, "hidden")) {
            // Erased first, so listeners of `Hidden` no longer find the ad in the map; the local
            // pointer keeps it alive through `Hide`.
            activeAds.erase(adId);
            ad->Hide();
        }
    } else if (eventId == "shown") {
        if (const auto ad = Find(adId, "executed")) ad->OnAdExecuted(ReadFlag(data));
    } else {
        return false;
    }
    // True means that the event name is known, even if its ad was not found.
    return true;
}

bool RewardedController::OnAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
    if (eventId == "click") {
        if (const auto ad = Find(adId, "clicked")) ad->Click();
    } else if (eventId == "hidden" || eventId == "OnAdHidden") {
        if (const auto ad = std::dynamic_pointer_cast<Rewarded>(Find(adId, "hidden"))) {
            activeAds.erase(adId);
            // For "hidden" the data says whether the reward is earned; for "shown" it says whether
            // the show succeeded.
            ad->HideWithResult(ReadFlag(data));
        }
    } else if (eventId == "shown") {
        if (const auto ad = Find(adId, "executed")) ad->OnAdExecuted(ReadFlag(data));
    } else {
        return false;
    }
    return true;
}

engine::Vec2 BannerController::GetSupportedBannerSize() {
    // The dot product is the squared length: 0 before the first call, and 320² + 50² = 104900
    // after it.
    if (glm::dot(supportedBannerSize, supportedBannerSize) < 1e-10f) supportedBannerSize = {320, 50};
    return supportedBannerSize;
}

void BannerController::Initialize() {
    WebViewAdController::Initialize();
    GetSupportedBannerSize();
}

bool BannerController::OnAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
    if (eventId == "click") {
        if (const auto ad = Find(adId, "clicked")) ad->Click();
    } else if (eventId == "shown") {
        if (const auto ad = Find(adId, "executed")) ad->OnAdExecuted(ReadFlag(data));
    } else if (eventId == "hidden") {
        Log::Info("[CP] Banner hidden.");
    } else if (eventId == "override") {
        Log::Warning("[CP] You've shown another banner w/o properly destroying previous banner.");
        // The qualified call only marks the ad as destroyed. `Banner::Destroy` would also call
        // `UnloadBanner`, which takes no identifier and so cannot single out the replaced banner.
        if (const auto ad = Find(adId, "override")) ad->WebViewAd::Destroy();
    } else if (eventId == "unloaded") {
        activeAds.erase(adId);
    } else {
        return false;
    }
    return true;
}

}  // namespace Halvenir::CrossPromo
