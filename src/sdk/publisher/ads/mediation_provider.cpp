/*
 * Drives the mediation plug-in for rewarded ads, interstitials and the banner, and turns its
 * callbacks into the events of IAdsProvider. Initialize reads the unit ids, hands over the consent
 * and starts the plug-in; OnSdkInitializedEvent then adds the handlers and begins loading. From
 * there each full-screen format runs in a loop, where a failed load is repeated after a growing
 * wait and an ad that has ended leads to the next load. A reward and the closing of its ad are
 * separate callbacks, so the result of a video is settled shortly after it closes.
 */
#include "sdk/publisher/ads/mediation_provider.h"

#include "core/core.h"
#include "core/log.h"
#include "sdk/plugins/phone.h"
#include "sdk/publisher/child.h"
#include "sdk/publisher/qnsdk.h"
#include "sdk/publisher/tracking/ad_impression_tracker.h"
#include "sdk/services/analytics/analytics_service.h"
#include "sdk/services/consent/consent_service.h"

namespace Tarvex::Quenly {

namespace {

using Halvenir::Log;
using plugins::Phone;

/// How long after a rewarded ad has closed its reward may still arrive.
constexpr float RewardGraceSeconds = 0.5f;

plugins::Mediation& Mediation() {
    return Phone::Current().mediation;
}

plugins::FullscreenAds& Videos() {
    return Mediation().Ads(plugins::AdFormat::Rewarded);
}

plugins::FullscreenAds& Interstitials() {
    return Mediation().Ads(plugins::AdFormat::Interstitial);
}

/// Whether the plug-in has started. A missing consent is worth a warning, but stops nothing.
bool CanUseMediation() {
    using namespace Halvenir::Privacy;
    if (IConsentService::StatusOf(ConsentType::AdvertisingIdentifier) != ConsentStatus::Granted) {
        Log::Warning("Advertising identifier consent not granted!");
    }
    return Mediation().IsInitialized();
}

}  // namespace

void AppLovinProvider::ChangeConsent(bool hasConsent) {
    if (hasConsent) Phone::Current().social.ClearAdNetworkDataProcessingOptions();
    consent = hasConsent;
    Mediation().SetHasUserConsent(hasConsent);
    // One answer sets both flags, the second as the opposite of the first.
    Mediation().SetDoNotSell(!hasConsent);
}

void AppLovinProvider::Initialize(bool autoCaching) {
    Log::Info("START Init AppLovin");
    // ImpressionSuccessEvent uses the tracker without a check, so it is created before any revenue
    // can be reported.
    impressionTracker = AddChild<AdImpressionTracker>(*this);
    impressionTracker->Initialize();
    autoInterstitialCaching = autoCaching;
    // The ids must be in place before the plug-in starts, since OnSdkInitializedEvent loads with
    // them.
    videoId = QNSDK::GetLocalParameter("applovin_video_id");
    interstitialId = QNSDK::GetLocalParameter("applovin_interstitial_id");
    bannerId = QNSDK::GetLocalParameter("applovin_banner_id");

    // Consent, user id and handler all go in ahead of Initialize, so that they hold from the start
    // of the plug-in and its answer is not missed.
    ChangeConsent(consent);
    Mediation().SetUserId(Phone::Current().attribution.DeviceId());
    Mediation().Initialized.Add(this, &AppLovinProvider::OnSdkInitializedEvent);
    Mediation().Initialize(QNSDK::GetLocalParameter("AppLovin_id"));
    Log::Info("END Init AppLivin");
}

void AppLovinProvider::OnSdkInitializedEvent() {
    // A second Initialized event would add every handler again and double each outcome.
    Mediation().Initialized.RemoveAll(this);
    Mediation().RevenuePaid.Add(this, &AppLovinProvider::ImpressionSuccessEvent);
    SetUpRewarded();
    SetUpInterstitials();
}

void AppLovinProvider::SetUpRewarded() {
    plugins::FullscreenAds& ads = Videos();
    ads.Loaded.Add(this, [this] {
        // A success ends the run of failures, so the next failure starts again from the shortest
        // wait.
        retryAttempt = 0;
        VideoCachedSuccessfulEvent.Raise();
    });
    ads.LoadFailed.Add(this, [this] {
        Start(RetryLater(++retryAttempt, &AppLovinProvider::LoadRewardedAd));
        VideoCachedFailEvent.Raise();
    });
    ads.Displayed.Add(this, [this] { VideoDisplayEvent.Raise(lastVideoPlacement); });
    ads.Clicked.Add(this, [this] { VideoClickEvent.Raise(); });
    ads.RewardReceived.Add(this, [this] { wasRewarded = true; });
    ads.Hidden.Add(this, [this] {
        Start(ReportVideoResult());
        // With the flag down, a reward that arrives during the grace time still counts for the
        // video that has just closed.
        isVideoShowed = false;
        LoadRewardedAd();
    });
    ads.DisplayFailed.Add(this, [this] {
        // A video that could not be displayed earns nothing, so no reward may stay behind from it.
        wasRewarded = false;
        VideoFailEvent.Raise(lastVideoPlacement);
        isVideoShowed = false;
        LoadRewardedAd();
    });
    LoadRewardedAd();
}

// Follows the same loop as rewarded ads, but with no reward to wait for, so closing is reported at
// once. Automatic caching decides only about the first load; an ad that ends or fails to display
// brings the next one in either mode.
void AppLovinProvider::SetUpInterstitials() {
    plugins::FullscreenAds& ads = Interstitials();
    ads.Loaded.Add(this, [this] {
        retryInterstitialAttempt = 0;
        InterstitialCachedSuccessfulEvent.Raise();
    });
    ads.LoadFailed.Add(this, [this] {
        Start(RetryLater(++retryInterstitialAttempt, &AppLovinProvider::CacheInterstitial));
        InterstitialCachedFailEvent.Raise();
    });
    ads.Displayed.Add(this, [this] { InterstitialDisplayEvent.Raise(lastInterstitialPlacement); });
    ads.Clicked.Add(this, [this] { InterstitialClickedEvent.Raise(); });
    ads.Hidden.Add(this, [this] {
        EndOfAdEvent.Raise();
        CacheInterstitial();
    });
    ads.DisplayFailed.Add(this, [this] {
        AdFailEvent.Raise();
        CacheInterstitial();
    });
    if (autoInterstitialCaching) CacheInterstitial();
}

// The wait grows by the square root of 2 with each failure: about 1.4 seconds after the first, 2
// after the second, 4 after the fourth and 32 after the tenth. Dividing by 2.0 rather than 2 keeps
// the half steps.
engine::Routine AppLovinProvider::RetryLater(int failureCount, Load load) {
    co_await engine::RealSeconds(std::exp2(failureCount / 2.0));
    (this->*load)();
}

void AppLovinProvider::StartCachingInterstitial() {
    // With automatic caching the loop already runs by itself, so the request of the game changes
    // nothing.
    if (!autoInterstitialCaching) CacheInterstitial();
}

void AppLovinProvider::CacheInterstitial() {
    // Returning here also skips the event, so it stands only for loads that were passed to the
    // plug-in.
    if (!CanUseMediation()) return;
    Interstitials().Load(interstitialId);
    GetInterstitialRequestEvent.Raise();
}

bool AppLovinProvider::IsInterstitialReady(const std::string&) const {
    // The placement plays no part, because all placements share one ad unit.
    return CanUseMediation() && Interstitials().IsReady(interstitialId);
}

void AppLovinProvider::ShowAdWithLocation(const std::string& placement) {
    // An ad that is not ready ends here without an event, so callers test readiness first, as
    // FullscreenMechanism::Show does.
    if (!IsInterstitialReady(placement)) return;
    // The Displayed handler receives no placement, so it has to be kept before the show.
    lastInterstitialPlacement = placement;
    Interstitials().Show(interstitialId, placement);
}

// Needs no check for the plug-in: SetUpRewarded makes the first call after it has started, and the
// later ones come from its handlers.
void AppLovinProvider::LoadRewardedAd() {
    GetVideoRequestEvent.Raise();
    Videos().Load(videoId);
}

bool AppLovinProvider::IsVideoAvailable(const std::string&) const {
    return CanUseMediation() && Videos().IsReady(videoId);
}

void AppLovinProvider::ShowVideo(const std::string& placement) {
    if (!IsVideoAvailable(placement)) {
        Start(ReportVideoFailure());
        return;
    }
    lastVideoPlacement = placement;
    isVideoShowed = true;
    // A reward that came too late for the last video must not pay for this one.
    wasRewarded = false;
    Videos().Show(videoId, placement);
}

engine::Routine AppLovinProvider::ReportVideoResult() {
    // The flag is copied before the wait, because ShowVideo clears it for the next video. A reward
    // before closing therefore counts in any case. One that comes 0.3 seconds after closing is
    // found when the 0.5 seconds are over, provided that no other video is showing by then.
    // Without either the video counts as cancelled.
    const bool wasRewardedInTime = wasRewarded;
    co_await engine::RealSeconds(RewardGraceSeconds);
    // The next video may be playing already, and then the flag is its own.
    const bool isEarned = wasRewardedInTime || (wasRewarded && !isVideoShowed);
    (isEarned ? VideoSuccessEvent : VideoCanceledEvent).Raise();
}

engine::Routine AppLovinProvider::ReportVideoFailure() {
    // ShowVideo returns to its caller before the failure is raised.
    co_await engine::EndOfFrame();
    VideoFailEvent.Raise(lastVideoPlacement);
}

void AppLovinProvider::ShowBanner() {
    if (!CanUseMediation()) return;
    BannerShowEvent.Raise();
    // The handler and the banner are made on the first show only; a second handler would report
    // each click twice.
    if (!std::exchange(isBannerCreated, true)) {
        Mediation().BannerClicked.Add(this, [this](const std::string& unitId) { ClickOnBannerEvent.Raise(unitId); });
        Mediation().CreateBanner(bannerId);
    }
    Mediation().ShowBanner(bannerId);
}

void AppLovinProvider::HideBanner() {
    if (!CanUseMediation()) return;
    Mediation().HideBanner(bannerId);
    BannerHideEvent.Raise();
}

void AppLovinProvider::ImpressionSuccessEvent(const plugins::AdInfo& info) {
    // The parameter silences only the tracker. The analytics event and the attribution revenue
    // below go out regardless of it.
    if (QNSDK::GetParameter("QNSDK_DISABLE_SENDING_IMPRESSION_DATA_IS") != "TRUE") {
        impressionTracker->IncreaseLifetimeRevenue(info.revenue);
        impressionTracker->TrackImpressionInFacebook();
    }
    // In both reports "ad_format" holds the placement, which is what their readers expect.
    if (const auto analytics = Core::GetService<Halvenir::Firebase::IFirebaseService>()) {
        analytics->LogEvent("ad_impression", {{"ad_platform", "appLovinMAX"},
                                              {"ad_source", info.networkName},
                                              {"ad_format", info.placement},
                                              {"ad_unit_name", info.adUnitId},
                                              {"currency", "USD"},
                                              {"value", info.revenue}});
    }
    Phone::Current().attribution.LogAdRevenue(info.networkName, AdMediationName, info.revenue, "USD",
                                              {{"ad_format", info.placement}, {"ad_unit_name", info.adUnitId}});
}

}  // namespace Tarvex::Quenly
