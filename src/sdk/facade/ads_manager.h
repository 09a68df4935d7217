#pragma once

#include <string>

#include "engine/runtime/date_time.h"
#include "engine/scene/component.h"
#include "sdk/plugins/parameters.h"

namespace Managers {

/// The game's one door to ads, analytics and typed remote values. Every show gets an outcome.
///
///     co_await AdsManager::Instance->Task_ShowRewardedVideo("RV_DOUBLE_REWARDS", "DOUBLE_REWARDS");
///     Pay(AdsManager::Instance->rewardGranted ? 2 * reward : reward);
class AdsManager final : public engine::Component {
public:
    /// `Opened` is a show whose outcome is still open. For an interstitial, `Success` means that it was clicked.
    enum class AdState { Opened, Closed, Success, Failed };

    static inline engine::Ref<AdsManager> Instance;

    static inline engine::Event<> RemoteConfigLoaded;

    // Those who listen see a new state before `currentState` is written.
    static inline engine::Event<AdState> InterstitialStateChanged;
    static inline engine::Event<> InterstitialDisplayed;
    static inline engine::Event<> InterstitialSuccess;
    static inline engine::Event<> InterstitialClosed;
    static inline engine::Event<> InterstitialFailed;
    static inline engine::Event<AdState> VideoStateChanged;
    static inline engine::Event<> VideoDisplayed;
    static inline engine::Event<> VideoSuccess;
    static inline engine::Event<> VideoCanceled;
    static inline engine::Event<> VideoFailed;

    /// Creates the facade, and starts the core and the SDK. A second call does nothing.
    static void Initialize();
    /// Whether the core runs and the SDK has started its ads.
    static bool IsInitialized();
    /// True from the first successful load of the remote values on.
    static bool RemoteConfigReady() { return Instance && Instance->isRemoteConfigReady; }
    static bool ConsentReady() { return Instance && Instance->isConsentReady; }

    /// Sends an analytics event. Until `IsInitialized` it is dropped.
    static void SendEvent(const std::string& name, const plugins::Parameters& parameters = {});

    /// A remote value; the default, after a logged error, when it is missing or no such number.
    static int TryGetFirebaseValue(const std::string& key, int defaultValue);
    static float TryGetFirebaseValue(const std::string& key, float defaultValue);

    static bool IsVideoPlacementReady(const std::string& placement);
    static bool IsInterstitialPlacementReady(const std::string& placement);

    /// Shows the privacy popup again.
    static void ShowConsentView();

    /// These end shortly after the ad's first outcome; then read `rewardGranted`. An event name that is not empty is
    /// sent to analytics. An interstitial that comes too soon fails at once.
    engine::Task<> Task_ShowRewardedVideo(std::string placement, std::string eventName = {});
    engine::Task<> Task_ShowInterstitial(std::string placement, std::string eventName = {});

    /// For callers that follow `VideoStateChanged` or `InterstitialStateChanged`. Subscribe first: an interstitial that
    /// comes too soon fails inside the call.
    void ShowRewardedVideo(const std::string& placement);
    void ShowInterstitial(const std::string& placement, const std::string& eventName = {});

    /// Counts one interstitial, and answers whether it is the advert window's turn.
    bool CheckIf_showAdvertWindow();

    /// The state of the latest show, of either kind.
    AdState currentState = AdState::Opened;
    /// Whether the latest show earned its reward: a video watched, or an interstitial clicked.
    bool rewardGranted = false;
    /// How many of the coming interstitials to refuse.
    int skipInterstitial = 0;

private:
    void BindEvents();
    void HandleCoreInitialization();
    void HandleRemoteConfigLoaded();
    void LoadPacingReference();

    void PrepareVideo(const std::string& placement);
    /// False when the request was refused, and reported as failed.
    bool PrepareInterstitial(const std::string& placement);
    engine::Routine WaitForOutcome();

    void Announce(engine::Event<>& event, engine::Event<AdState>& stateChanged, AdState state);
    void HandleInterstitialDisplayed();
    void HandleInterstitialSuccess();
    void HandleInterstitialClosed();
    void HandleInterstitialFailed();
    void HandleVideoDisplayed();
    void HandleVideoSuccess();
    void HandleVideoCanceled();
    void HandleVideoFailed();

    plugins::Parameters interstitialParamsCache;
    plugins::Parameters videoParamsCache;
    /// The seconds that must pass from `lastInterstitial` to the next interstitial.
    float interstitialInterval = 45;
    /// Moves only when the remote values load and when an interstitial is clicked, not when one is shown.
    engine::DateTime lastInterstitial;
    int interstitialDisplayedCount = 0;
    bool isRemoteConfigReady = false;
    bool isConsentReady = false;
};

using AdState = AdsManager::AdState;

}  // namespace Managers
