/*
 * Runs the publisher SDK as a single object that outlives scene loads, and offers it to the game
 * through static methods. The first call that needs the object creates it; StartUp then builds the
 * mechanisms and wires their events, and the initialization of the core leads on to
 * CheckAndInitProviders. That method runs again when consent changes and starts attribution, after
 * which ScheduleAds waits for its conditions and InitAds brings up the provider. Requests go from
 * the static methods to the mechanisms, and their outcomes come back as static events.
 */
#include "sdk/publisher/qnsdk.h"

#include "core/core.h"
#include "core/log.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/paths.h"
#include "engine/platform/property_list.h"
#include "engine/runtime/application.h"
#include "engine/scene/scenes.h"
#include "sdk/plugins/phone.h"
#include "sdk/plugins/texts.h"
#include "sdk/publisher/ads/banner_mechanism.h"
#include "sdk/publisher/ads/fullscreen_mechanisms.h"
#include "sdk/publisher/ads/mediation_provider.h"
#include "sdk/publisher/child.h"
#include "sdk/publisher/device_checks.h"
#include "sdk/publisher/tester_gui.h"
#include "sdk/publisher/tracking/analytics_tracker.h"
#include "sdk/publisher/tracking/attribution_provider.h"
#include "sdk/publisher/tracking/conversion_reporter.h"
#include "sdk/publisher/versions.h"
#include "sdk/services/analytics/analytics_service.h"
#include "sdk/services/consent/consent_service.h"
#include "sdk/services/remote/remote_config_service.h"

namespace Tarvex::Quenly {

namespace {

using engine::KeyValueStore;
using Halvenir::Log;
using Halvenir::Firebase::IFirebaseRemoteConfigService;
using Halvenir::Privacy::ConsentStatus;
using Halvenir::Privacy::ConsentType;
using Halvenir::Privacy::IConsentService;

constexpr std::string_view ConfigurationFile = "Android/AndroidConfiguration.plist";
constexpr std::string_view FirstSessionKey = "QNSDK_FIRST_SESSION";
constexpr std::string_view NoAdsKey = "QNSDK_NO_ADS";
constexpr float DefaultDeepLinkWait = 6;

/// What is missing is logged and reads as the empty text.
plugins::TextMap ReadConfiguration() {
    auto values = engine::ReadPropertyList(engine::Paths::ReadContent(ConfigurationFile).value_or(""));
    if (!values) {
        Log::ErrorFormat("{0} is missing or is no property list.", ConfigurationFile);
        return {};
    }
    for (const char* key : {"AppsFlyer_appId", "AppsFlyer_devKey", "Facebook_appId"}) {
        if (!values->contains(key)) Log::ErrorFormat("{0} lacks the key '{1}'.", ConfigurationFile, key);
    }
    return std::move(*values);
}

/// It only warns: no request is refused for want of consent.
void CheckIfConsentDefined() {
    const auto consent = Core::GetService<IConsentService>();
    if (consent && (consent->GetConsentStatus(ConsentType::PrivacyPolicy) == ConsentStatus::Unknown ||
                    consent->GetConsentStatus(ConsentType::AdvertisingIdentifier) == ConsentStatus::Unknown)) {
        Log::Warning("Consent is undefined! Configure the Consent Config Node.");
    }
}

/// A request that reaches no policy still gets its outcome.
engine::Task<> ReportDropped(engine::Event<>* failure) {
    // The caller returns before its failure is raised. The event must therefore outlive the call,
    // as the static ones do.
    co_await engine::EndOfFrame();
    failure->Raise();
}

engine::Task<> AskForAdvertisingConsent() {
    auto* consent = Core::GetService<IConsentService>().get();
    // A user who has denied is not asked again; an unanswered question goes on to the service.
    if (!consent || consent->GetConsentStatus(ConsentType::AdvertisingIdentifier) == ConsentStatus::Denied) co_return;
    // SetReviewMode does not await this task, so an exception is logged here instead of being lost
    // with it.
    try {
        co_await consent->AskForConsentAsync(ConsentType::AdvertisingIdentifier);
    } catch (const std::exception&) {
        Log::Error("Error while showing popup");
    }
}

float DeepLinkWaitSeconds() {
    std::string seconds = QNSDK::GetLocalParameter("deeplink_wait_time");
    // The second spelling of the key is tried only when the first gives nothing. A text that is no
    // number leads to the default of 6 seconds.
    if (seconds.empty()) seconds = QNSDK::GetLocalParameter("deepling_wait_time");
    return plugins::ParseNumber<float>(seconds).value_or(DefaultDeepLinkWait);
}

bool HasRemoteValues() {
    const auto remote = Core::GetService<IFirebaseRemoteConfigService>();
    return remote && remote->IsRemoteConfigLoaded();
}

}  // namespace

engine::Ref<QNSDK> QNSDK::Instance() {
    // Creates the object on demand, but not while the application is quitting or not running. The
    // result can then be null, so callers test it.
    StartQNSDK();
    return instance;
}

engine::Ref<QNSDK> QNSDK::InstanceWithAds() {
    const engine::Ref<QNSDK> sdk = Instance();
    // Disabled ads look the same as a missing instance, so callers need only one test.
    return sdk && !sdk->noAds ? sdk : nullptr;
}

void QNSDK::StartQNSDK() {
    if (instance || !engine::Application::IsRunning() || engine::Application::Current().IsQuitting()) return;
    const auto object = engine::Object::Create("QNSDK");
    engine::Scenes::KeepAcrossLoads(*object);
    // The instance is stored before StartUp runs, because the mechanisms may read parameters there
    // and so come back through Instance(). Without it such a call would create another object.
    instance = object->Add<QNSDK>();
    instance->StartUp();
}

void QNSDK::StartUp() {
    // Read ahead of everything else, since the mechanisms may ask for parameters as soon as they
    // are initialized.
    configuration = ReadConfiguration();
    AddChild<ConversionReporter>(*this);
    interstitialMechanism = AddChild<InterstitialMechanism>(*this);
    interstitialMechanism->Initialize();
    rewardedMechanism = AddChild<RewardedMechanism>(*this);
    rewardedMechanism->Initialize();

    // An absent key reads as 1, so only the first start finds it. The 0 is written at once, while
    // the member keeps the answer for ScheduleAds later in this run.
    isFirstSession = KeyValueStore::GetInt(FirstSessionKey, 1) == 1;
    if (isFirstSession) KeyValueStore::SetInt(FirstSessionKey, 0);
    noAds = KeyValueStore::GetInt(NoAdsKey) == 1;

    AddChild<WhitelistMechanism>(*this);
    deviceRegionMechanism = AddChild<DeviceRegionMechanism>(*this);
    analyticsTracker = AddChild<AnalyticsTracker>(*this);
    // The handlers use both mechanisms and the tracker, so all three must exist by now.
    SetAdEvents();

    Core::InitializationSucceeded.Add(this, &QNSDK::OnCoreInitialization);
    // The service may go away with the core, so the subscription comes off first;
    // OnCoreInitialization makes it anew.
    Core::WillDeinitialize.Add(this, [this] {
        if (const auto consent = Core::GetService<IConsentService>()) consent->ConsentStatusChanged.RemoveAll(this);
    });
    // The core may have come up before this object, and then its event has already passed.
    if (Core::IsInitialized()) OnCoreInitialization();
}

// Wired long before ads start, so that a show that is asked for early gets an outcome too.
void QNSDK::SetAdEvents() {
    // The lambda refers to the target event itself, so the target must live as long as the
    // subscription.
    const auto relay = [this](engine::Event<>& from, engine::Event<>& to) { from.Add(this, [&to] { to.Raise(); }); };

    relay(interstitialMechanism->InterstitialCloseEvent, InterstitialCloseEvent);
    relay(interstitialMechanism->InterstitialClickEvent, InterstitialClickEvent);
    relay(interstitialMechanism->InterstitialFailEvent, InterstitialFailEvent);
    // The static event carries no placement, so the display is tracked here, where it is still
    // known.
    interstitialMechanism->InterstitialDisplayEvent.Add(this, [this](const std::string& placement) {
        analyticsTracker->TrackDisplay(AdType::interstitial, placement);
        InterstitialDisplayEvent.Raise();
    });

    relay(rewardedMechanism->VideoCanceledEvent, VideoCancelEvent);
    relay(rewardedMechanism->VideoClickEvent, VideoClickEvent);
    relay(rewardedMechanism->VideoSuccessEvent, VideoSuccessEvent);
    // A cancelled video counts as a fill too.
    for (auto* fill : {&rewardedMechanism->VideoCachedSuccessfulEvent, &rewardedMechanism->VideoCanceledEvent}) {
        fill->Add(this, [this] { analyticsTracker->TrackFill(AdType::rewarded); });
    }
    rewardedMechanism->VideoFailEvent.Add(this, [this](const std::string& placement) {
        analyticsTracker->TrackAdFail(AdType::rewarded, placement);
        VideoFailEvent.Raise();
    });
    rewardedMechanism->VideoDisplayEvent.Add(this, [this](const std::string& placement) {
        analyticsTracker->TrackDisplay(AdType::rewarded, placement);
        VideoDisplayEvent.Raise();
    });
}

void QNSDK::OnCoreInitialization() {
    Log::Info("QNSDK :: OnCoreInitialization");
    if (const auto consent = Core::GetService<IConsentService>()) {
        // Each change of consent runs the same checks again, and they pass over what is already
        // up.
        consent->ConsentStatusChanged.Add(this, &QNSDK::CheckAndInitProviders);
    }
    if (const auto remote = Core::GetService<IFirebaseRemoteConfigService>()) {
        // The fetch has to wait until remote config is initialized; if that has happened already,
        // no event would come to start it.
        if (remote->IsRemoteConfigInitialized()) {
            Log::Info("QNSDK :: OnCoreInitialization :: IsRemoteConfigInitialized");
            FetchRemoteConfig();
        } else {
            remote->FirebaseRemoteConfigInitializedSuccessful.Add(this, &QNSDK::FetchRemoteConfig);
        }
    }
    if (const auto crashReports = Core::GetService<Halvenir::Firebase::IFirebaseCrashlyticsService>()) {
        crashReports->SetCustomKey("QNSDK Version", QNSDKVersion::Version);
        for (const auto& [name, version] : QNCoreModules::Table()) crashReports->SetCustomKey(name, version);
    }
    CheckAndInitProviders();
    PrepareTesterOverlay();
}

void QNSDK::FetchRemoteConfig() {
    // Taken off first, so that the event does not start another fetch later.
    IFirebaseRemoteConfigService::FirebaseRemoteConfigInitializedSuccessful.RemoveAll(this);
    Log::Info("QNSDK :: OnFirebaseRemoteConfigInitializedSuccessfulEvent");
    Log::Info("QNSDK :: FetchRemoteConfig");
    if (const auto remote = Core::GetService<IFirebaseRemoteConfigService>()) remote->FetchRemoteConfig();
}

// Turns two events into one answer: true if the next load succeeds, false if it fails. A load that
// has finished before the call is not seen, which is why ScheduleAds checks HasRemoteValues first.
engine::Task<bool> QNSDK::NextRemoteLoad() {
    auto& succeeded = IFirebaseRemoteConfigService::RemoteConfigLoadingSucceeded;
    auto& failed = IFirebaseRemoteConfigService::RemoteConfigLoadingFailed;
    const engine::TaskSource<bool> load;
    // The lambdas are not coroutines.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
    const engine::Subscription onSuccess = succeeded.Add(this, [load] { load.Complete(true); });
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
    const engine::Subscription onFailure = failed.Add(this, [load] { load.Complete(false); });
    const bool hasSucceeded = co_await load.GetTask();
    // Each wait removes its own two subscriptions. RemoveAll(this) would also end the wait of
    // another caller, since the tester overlay and ScheduleAds may be waiting side by side.
    succeeded.Remove(onSuccess);
    failed.Remove(onFailure);
    co_return hasSucceeded;
}

engine::Task<> QNSDK::PrepareTesterOverlay() {
    const bool isLoaded = co_await NextRemoteLoad();
    // After a failed load the overlay stays away, even if the local file asks for it.
    if (isLoaded && GetParameter("TESTER_GUI_ON") == "TRUE") AddChild<TesterGUI>(*this);
}

void QNSDK::CheckAndInitProviders() {
    // Attribution needs an answer to the analytics question, whichever it is; only an open
    // question holds it back. The null tests here and below keep repeated calls from creating a
    // part twice.
    if (!appsFlyer && IConsentService::StatusOf(ConsentType::Analytics) != ConsentStatus::Unknown) StartAttribution();
    if (!bannerMechanism) {
        bannerMechanism = AddChild<BannerMechanism>(*this);
        // Stands for cross-promotion banners only; those of the provider reach the same static
        // event through InitAds.
        bannerMechanism->BannerShown.Add(this, [] { BannerDisplayEvent.Raise(); });
    }
    // Ads come after attribution, because ScheduleAds may wait for its conversion data. The flag
    // is set now rather than in InitAds, or a change of consent during the waits would schedule
    // the ads twice.
    if (appsFlyer && !std::exchange(adsInitialized, true)) ScheduleAds();
    CheckSocial();
    analyticsTracker->TrackNoTablet();
}

void QNSDK::StartAttribution() {
    appsFlyer = AddChild<AppsFlyerProvider>(*this);
    // Added before Initialize, so that an early answer is not missed. An answer without data is
    // not passed on.
    appsFlyer->ReceivedConversionData.Add(this, [this] {
        if (appsFlyer->ConversionData()) ReceivedConversionData.Raise(*appsFlyer->ConversionData());
    });
    appsFlyer->Initialize(GetLocalParameter("AppsFlyer_appId"), GetLocalParameter("AppsFlyer_devKey"));
}

void QNSDK::CheckSocial() {
    plugins::Social& social = plugins::Phone::Current().social;
    if (!social.IsInitialized()) {
        // Only the first call starts the plug-in, and calls during its start return here. Its
        // event leads back through CheckAndInitProviders to this method, which then reaches the
        // settings below.
        if (std::exchange(isFbInitStarted, true)) return;
        social.Initialized.Add(this, [this] {
            FbInitComplete.Raise();
            CheckAndInitProviders();
        });
        return social.Initialize(GetLocalParameter("Facebook_appId"), "en_US");
    }
    if (!isFbCcpaSet && IConsentService::StatusOf(ConsentType::PrivacyPolicy) == ConsentStatus::Granted) {
        isFbCcpaSet = true;
        social.ClearDataProcessingOptions();
    }
    const ConsentStatus tracking = IConsentService::StatusOf(ConsentType::AdvertisingIdentifier);
    // Sent on every pass, so that a changed answer gets through; an open question leaves the
    // setting as it is.
    if (tracking != ConsentStatus::Unknown) social.SetAdvertiserTrackingEnabled(tracking == ConsentStatus::Granted);
}

engine::Task<> QNSDK::ScheduleAds() {
    // A failed load ends this wait as well, and the ads then start without remote values.
    if (GetLocalParameter("initialize_after_remote_config") == "TRUE" && !HasRemoteValues()) co_await NextRemoteLoad();
    co_await engine::EndOfFrame();
    if (GetLocalParameter("wait_for_deeplink") == "TRUE") {
        // The fixed wait comes on top of the one for the data. With the default of 6 seconds, data
        // that arrives after 2 still means a wait of 6, and data that arrives after 10 means 10.
        // Later sessions wait for the data alone.
        if (isFirstSession) co_await engine::RealSeconds(DeepLinkWaitSeconds());
        co_await engine::Until([this] { return appsFlyer->HasConversionData(); });
    }
    // The core may be restarting.
    co_await engine::Until([] { return Core::IsInitialized(); });
    InitAds();
}

void QNSDK::InitAds() {
    // BannerMechanism::ShowBanner refuses until this is set, so it comes before the event, whose
    // listeners may already ask for a banner. Such a request can wait there for the provider.
    initializationComplete = true;
    InitializationStartEvent.Raise();

    adsProvider = AddChild<AppLovinProvider>(*this);
    // An open question counts as no consent, just like a refusal.
    adsProvider->SetConsent(IConsentService::StatusOf(ConsentType::PrivacyPolicy) == ConsentStatus::Granted);
    adsProvider->BannerShowEvent.Add(this, [] { BannerDisplayEvent.Raise(); });
    adsProvider->Initialize(GetLocalParameter("manual_interstitial_caching") != "TRUE");
    bannerMechanism->SetAdsProvider(adsProvider);
    interstitialMechanism->SetAdsProvider(adsProvider);
    rewardedMechanism->SetAdsProvider(adsProvider);
}

void QNSDK::OnPause(bool paused) {
    // Only the change from paused to running raises the event; a repeated false does nothing.
    if (isPaused && !paused) BackFromBackgroundEvent.Raise();
    isPaused = paused;
}

std::string QNSDK::GetParameter(std::string_view key) {
    const std::string remote = IFirebaseRemoteConfigService::Find(key).value_or("");
    // An empty remote value counts as absent, so it cannot blank out a local one.
    return remote.empty() ? GetLocalParameter(key) : remote;
}

std::string QNSDK::GetLocalParameter(std::string_view key) {
    const engine::Ref<QNSDK> sdk = Instance();
    if (!sdk) return {};
    const auto found = sdk->configuration.find(key);
    // A missing key gives the same empty text as a missing instance, so callers cannot tell the
    // two apart.
    return found == sdk->configuration.end() ? "" : found->second;
}

std::string QNSDK::GetDeviceRegion() {
    return Instance() ? instance->deviceRegionMechanism->GetDeviceLocalization() : "";
}

bool QNSDK::IsInterstitialReady(const std::string& placement) {
    CheckIfConsentDefined();
    return Instance() && instance->interstitialMechanism->IsInterstitialReady(placement);
}

bool QNSDK::IsRewardedReady(const std::string& placement, bool withCP) {
    CheckIfConsentDefined();
    return Instance() && instance->rewardedMechanism->IsRewardedReady(placement, withCP);
}

bool QNSDK::IsRewardedShowed() {
    return Instance() && instance->rewardedMechanism->IsRewardedShowed();
}

void QNSDK::ShowInterstitial(const std::string& placement) {
    CheckIfConsentDefined();
    const engine::Ref<QNSDK> sdk = InstanceWithAds();
    if (!sdk) return static_cast<void>(ReportDropped(&InterstitialFailEvent));
    // The banner gives way before the ad opens and is held back until an outcome event, so this
    // happens only when an ad is ready. The question may itself fetch a cross-promotion ad, which
    // the show below then finds held.
    if (sdk->interstitialMechanism->IsInterstitialReady(placement) && sdk->bannerMechanism) {
        sdk->bannerMechanism->FullscreenAdShowed();
    }
    sdk->interstitialMechanism->ShowInterstitial(placement);
}

void QNSDK::ShowRewarded(const std::string& placement) {
    CheckIfConsentDefined();
    // Asks for the plain instance, so rewarded ads still play after DisableAds.
    const engine::Ref<QNSDK> sdk = Instance();
    if (!sdk) return static_cast<void>(ReportDropped(&VideoFailEvent));
    // Cross-promotion is allowed in this question, because the show may fall back on it as well.
    if (sdk->rewardedMechanism->IsRewardedReady(placement, true) && sdk->bannerMechanism) {
        sdk->bannerMechanism->FullscreenAdShowed();
    }
    sdk->rewardedMechanism->ShowRewarded(placement);
}

void QNSDK::ShowBanner() {
    CheckIfConsentDefined();
    // Until CheckAndInitProviders has run there is no banner mechanism, and the request is dropped
    // without being remembered.
    if (const auto sdk = InstanceWithAds(); sdk && sdk->bannerMechanism) sdk->bannerMechanism->ShowBanner();
}

void QNSDK::HideBanner() {
    if (const auto sdk = InstanceWithAds(); sdk && sdk->bannerMechanism) sdk->bannerMechanism->HideBanner(true);
}

void QNSDK::StartCachingInterstitial() {
    if (const auto sdk = InstanceWithAds()) sdk->interstitialMechanism->StartCachingInterstitial();
}

void QNSDK::DisableAds(bool permanent) {
    if (!Instance()) return;
    instance->noAds = true;
    // Without permanent the setting lasts for this run only, because StartUp reads the stored key
    // at the next start.
    if (permanent) KeyValueStore::SetInt(NoAdsKey, 1);
}

void QNSDK::TrackNoRewardedVideo(const std::string& placement) {
    if (Instance()) instance->analyticsTracker->TrackAdFail(AdType::rewarded, placement);
}

engine::Task<> QNSDK::ShowConsent() {
    if (auto* consent = Core::GetService<IConsentService>().get()) {
        co_await consent->AskForConsentAsync(ConsentType::PrivacyPolicy | ConsentType::Analytics);
    }
}

void QNSDK::SetReviewMode(bool isOn) {
    // Only "FALSE", in any case, turns the popup off; an absent parameter allows it.
    if (!isOn || !Instance() || plugins::ToUpper(GetParameter("QNSDK_SHOW_IDFA_POPUP")) == "FALSE") return;
    // The flag is raised only when the popup is really due, so a call that was turned down above
    // does not use up the one request per run.
    if (!std::exchange(instance->reviewPopupShowed, true)) AskForAdvertisingConsent();
}

void QNSDK::ShowWifiSettings() {
    plugins::Phone::Current().device.OpenWifiSettings();
}

}  // namespace Tarvex::Quenly
