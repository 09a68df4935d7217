#pragma once

#include <string>

#include "engine/scene/component.h"
#include "sdk/plugins/parameters.h"

namespace Tarvex::Quenly {

class AnalyticsTracker;
class AppsFlyerProvider;
class BannerMechanism;
class DeviceRegionMechanism;
class IAdsProvider;
class InterstitialMechanism;
class RewardedMechanism;

/// The publisher SDK's one entry point. It starts attribution, the social plug-in and ads in the order that consent
/// allows, and raises the outcome of every show, never inside the call that asks for it. Any call starts it.
class QNSDK final : public engine::Component {
public:
    static inline engine::Event<> VideoDisplayEvent;
    static inline engine::Event<> VideoSuccessEvent;
    static inline engine::Event<> VideoCancelEvent;
    static inline engine::Event<> VideoFailEvent;
    static inline engine::Event<> VideoClickEvent;
    static inline engine::Event<> InterstitialDisplayEvent;
    static inline engine::Event<> InterstitialClickEvent;
    static inline engine::Event<> InterstitialCloseEvent;
    static inline engine::Event<> InterstitialFailEvent;
    static inline engine::Event<> BannerDisplayEvent;
    /// Ads are about to start.
    static inline engine::Event<> InitializationStartEvent;
    static inline engine::Event<const plugins::Parameters&> ReceivedConversionData;
    static inline engine::Event<> BackFromBackgroundEvent;
    /// The social plug-in has started.
    static inline engine::Event<> FbInitComplete;

    /// Starts the SDK if need be. Empty once the application is ending.
    static engine::Ref<QNSDK> Instance();
    static void StartQNSDK();
    /// Whether ads have been started.
    static bool InitializationComplete() { return instance && instance->initializationComplete; }

    /// The remote value unless that is empty, else the local one.
    static std::string GetParameter(std::string_view key);
    /// The value in the packaged property list, or the empty text.
    static std::string GetLocalParameter(std::string_view key);
    static std::string GetAppId() { return GetLocalParameter("appId"); }
    /// The device's country as two letters.
    static std::string GetDeviceRegion();

    static bool IsInterstitialReady(const std::string& placement);
    /// With `withCP` it may fetch a cross-promotion ad to stand in.
    static bool IsRewardedReady(const std::string& placement, bool withCP = false);
    /// Whether a rewarded ad from mediation is on screen.
    static bool IsRewardedShowed();
    static void ShowInterstitial(const std::string& placement);
    static void ShowRewarded(const std::string& placement);
    static void ShowBanner();
    static void HideBanner();
    static void StartCachingInterstitial();
    /// Switches off interstitials and banners, but not rewarded ads.
    static void DisableAds(bool permanent);
    static void TrackNoRewardedVideo(const std::string& placement);

    /// Asks for consent to the privacy policy and to analytics.
    static engine::Task<> ShowConsent();
    /// Switching it on asks, once, for consent to the advertising identifier.
    static void SetReviewMode(bool isOn);
    static void ShowWifiSettings();

private:
    /// The SDK, unless interstitials and banners are switched off.
    static engine::Ref<QNSDK> InstanceWithAds();

    void OnPause(bool paused) override;

    void StartUp();
    void SetAdEvents();
    void OnCoreInitialization();
    void FetchRemoteConfig();
    /// Whether the next load of the remote values succeeds.
    engine::Task<bool> NextRemoteLoad();
    engine::Task<> PrepareTesterOverlay();

    /// Starts whatever consent now allows. It does nothing twice.
    void CheckAndInitProviders();
    void StartAttribution();
    void CheckSocial();
    engine::Task<> ScheduleAds();
    void InitAds();

    static inline engine::Ref<QNSDK> instance;

    plugins::TextMap configuration;
    engine::Ref<IAdsProvider> adsProvider;
    engine::Ref<AppsFlyerProvider> appsFlyer;
    engine::Ref<AnalyticsTracker> analyticsTracker;
    engine::Ref<DeviceRegionMechanism> deviceRegionMechanism;
    engine::Ref<InterstitialMechanism> interstitialMechanism;
    engine::Ref<RewardedMechanism> rewardedMechanism;
    engine::Ref<BannerMechanism> bannerMechanism;
    bool isFirstSession = false;
    bool noAds = false;
    /// The start of ads is scheduled.
    bool adsInitialized = false;
    bool initializationComplete = false;
    bool isFbInitStarted = false;
    bool isFbCcpaSet = false;
    bool reviewPopupShowed = false;
    bool isPaused = false;
};

}  // namespace Tarvex::Quenly
