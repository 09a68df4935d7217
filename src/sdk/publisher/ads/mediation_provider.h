/*
 * Offers the mediation plug-in to the rest of the SDK behind IAdsProvider. Callers use the public
 * methods and listen to the events inherited from the interface, while the private methods serve
 * as handlers of the plug-in or as delayed routines. The flags and counters carry state from one
 * callback to the next, so a change to one handler can alter what another reports.
 */
#pragma once

#include "engine/scene/component.h"
#include "sdk/publisher/ads/ads_provider.h"

namespace plugins {
struct AdInfo;
}

namespace Tarvex::Quenly {

class AdImpressionTracker;

/// Keeps one ad of each full-screen format loaded through the mediation plug-in, and reports what each impression pays.
class AppLovinProvider final : public engine::Component, public IAdsProvider {
public:
    static constexpr const char* AdMediationName = "AppLovinMAX";

    // Only stores the answer; Initialize passes it on, so it is set before that call.
    void SetConsent(bool hasConsent) override { consent = hasConsent; }
    /// Passes the consent on at once.
    void ChangeConsent(bool hasConsent);
    void Initialize(bool autoCaching) override;

    void StartCachingInterstitial() override;
    bool IsInterstitialReady(const std::string& placement) const override;
    void ShowAdWithLocation(const std::string& placement) override;

    bool IsVideoAvailable(const std::string& placement) const override;
    bool IsVideoShowed() const override { return isVideoShowed; }
    void ShowVideo(const std::string& placement) override;

    void ShowBanner() override;
    void HideBanner() override;

private:
    using Load = void (AppLovinProvider::*)();

    void OnSdkInitializedEvent();
    void SetUpRewarded();
    void SetUpInterstitials();
    void LoadRewardedAd();
    void CacheInterstitial();
    engine::Routine RetryLater(int failureCount, Load load);
    engine::Routine ReportVideoResult();
    engine::Routine ReportVideoFailure();
    void ImpressionSuccessEvent(const plugins::AdInfo& info);

    std::string videoId;
    std::string interstitialId;
    std::string bannerId;
    std::string lastVideoPlacement;
    std::string lastInterstitialPlacement;
    engine::Ref<AdImpressionTracker> impressionTracker;
    /// The failed loads in a row.
    int retryAttempt = 0;
    int retryInterstitialAttempt = 0;
    // When false, the first interstitial load waits for StartCachingInterstitial.
    bool autoInterstitialCaching = true;
    bool consent = false;
    // Set from ShowVideo until the ad is hidden or fails to display.
    bool isVideoShowed = false;
    // Whether a reward has arrived since the last ShowVideo or failed display.
    bool wasRewarded = false;
    bool isBannerCreated = false;
};

}  // namespace Tarvex::Quenly
