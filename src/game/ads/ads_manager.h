#pragma once

#include <deque>
#include <memory>
#include <string>

#include "core/utility/remote_range.h"
#include "engine/runtime/date_time.h"
#include "engine/scene/component.h"
#include "sdk/plugins/parameters.h"
#include "sdk/publisher/qnsdk.h"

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

    /// A remote value; the default, after a logged error, when it is missing, no such number or outside the range.
    static int TryGetFirebaseValue(const std::string& key, int defaultValue,
                                   Halvenir::Utility::RemoteRange range = Halvenir::Utility::AnyNumber);
    static float TryGetFirebaseValue(const std::string& key, float defaultValue,
                                     Halvenir::Utility::RemoteRange range = Halvenir::Utility::AnyNumber);

    static bool IsVideoPlacementReady(const std::string& placement);
    static bool IsInterstitialPlacementReady(const std::string& placement);

    /// Shows the privacy popup again.
    static void ShowConsentView();

    /// These end shortly after the first outcome of their own ad; then read `rewardGranted`. An event name that is not
    /// empty is sent to analytics. An interstitial that comes too soon fails at once.
    engine::Task<> Task_ShowRewardedVideo(std::string placement, std::string eventName = {});
    engine::Task<> Task_ShowInterstitial(std::string placement, std::string eventName = {});

    /// For callers that follow `VideoStateChanged` or `InterstitialStateChanged`. Subscribe first: an interstitial that
    /// comes too soon fails inside the call.
    void ShowRewardedVideo(const std::string& placement);
    void ShowInterstitial(const std::string& placement, const std::string& eventName = {});

    /// Counts one interstitial, and answers whether it is the advert window's turn.
    bool CheckIf_showAdvertWindow();

    /// The state of the latest show, of either kind. An awaited show leaves its own here when it ends.
    AdState currentState = AdState::Opened;
    /// Whether the latest show earned its reward: a video watched, or an interstitial clicked. An awaited show leaves
    /// its own here when it ends.
    bool rewardGranted = false;
    /// How many of the coming interstitials to refuse.
    int skipInterstitial = 0;

private:
    /// One show that the facade asked for, and what has come of it.
    struct Show {
        std::string placement;
        AdState state = AdState::Opened;
        bool rewardGranted = false;
    };

    /// The shows of one format. The SDK's outcomes name no show, so it is asked for one at a time: an outcome belongs
    /// to the oldest show asked for, and a later one waits until that has ended, at most the half second that a reward
    /// may take after its video has closed.
    struct Shows {
        /// The show that an outcome belongs to; none when the SDK was asked by someone else.
        std::shared_ptr<Show> Current() const { return asked.empty() ? nullptr : asked.front(); }
        /// Whether the listeners wait for the current outcome: they wait for the latest show, not for an earlier one.
        bool IsAwaited() const { return asked.empty() || asked.front() == latest; }
        /// The analytics parameters of the current show, or of the latest when there is none.
        plugins::Parameters ParametersNow() const;

        void (*ask)(const std::string& placement);
        /// The first is with the SDK, the others wait for their turn.
        std::deque<std::shared_ptr<Show>> asked;
        std::shared_ptr<Show> latest;
    };

    void BindEvents();
    void HandleCoreInitialization();
    void HandleRemoteConfigLoaded();
    void LoadPacingReference();

    std::shared_ptr<Show> PrepareVideo(const std::string& placement);
    /// The show is over already when it was refused, and reported as failed.
    std::shared_ptr<Show> PrepareInterstitial(const std::string& placement);
    void Ask(Shows& shows, const std::shared_ptr<Show>& show);
    engine::Routine AskNext(Shows AdsManager::*format);
    engine::Routine WaitForOutcome(std::shared_ptr<Show> show);

    /// Gives the current show an outcome, and tells the listeners when it is theirs. A final outcome ends the show.
    void Report(Shows AdsManager::*format, engine::Event<>& event, engine::Event<AdState>& stateChanged, AdState state,
                bool isFinal);
    void Announce(engine::Event<>& event, engine::Event<AdState>& stateChanged, AdState state);
    void HandleInterstitialDisplayed();
    void HandleInterstitialSuccess();
    void HandleInterstitialClosed();
    void HandleInterstitialFailed();
    void HandleVideoDisplayed();
    void HandleVideoSuccess();
    void HandleVideoCanceled();
    void HandleVideoFailed();

    Shows interstitials{&Tarvex::Quenly::QNSDK::ShowInterstitial};
    Shows videos{&Tarvex::Quenly::QNSDK::ShowRewarded};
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
