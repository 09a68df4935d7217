/*
 * Starts the ad SDK and shows interstitials and rewarded videos through it, one at a time for each
 * format. Preparing a show makes a record of it; Ask queues that record and asks the SDK when
 * nothing is ahead of it. The SDK's events reach the Handle methods, which pass them to Report: it
 * writes the outcome into the current record, tells the listeners and starts the next in the
 * queue. The awaitable calls wait on their own record and copy its result into the shared state.
 * Remote config supplies the least time between interstitials.
 */
#include "game/ads/ads_manager.h"

#include "core/core.h"
#include "core/json/time_text.h"
#include "core/log.h"
#include "core/utility/remote_range.h"
#include "engine/platform/key_value_store.h"
#include "engine/runtime/log.h"
#include "engine/scene/scenes.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "sdk/publisher/qnsdk.h"
#include "sdk/services/analytics/analytics_service.h"
#include "sdk/services/consent/consent_service.h"
#include "sdk/services/remote/remote_config_service.h"
#include "store/saturating.h"

namespace Managers {

namespace {

namespace Json = Halvenir::Serialization::Json;
using engine::KeyValueStore;
using Halvenir::Log;
using Halvenir::Firebase::IFirebaseRemoteConfigService;
using Halvenir::Privacy::ConsentType;
using Halvenir::Privacy::IConsentService;
using Halvenir::Utility::RemoteRange;
using Tarvex::Quenly::QNSDK;

constexpr std::string_view PacingReferenceKey = "LAST_INTERSTITIAL_DATETIME";
constexpr std::string_view SessionsKey = "UserSessions";

/// An awaited show lasts at least the first, and goes on for the second after its outcome.
constexpr double ShortestShowSeconds = 1;
constexpr double SettlingSeconds = 0.2;
/// Seconds between interstitials: up to a day.
constexpr RemoteRange IntervalRange{0, 86'400};

template <class Number>
Number RemoteNumber(const std::string& key, Number defaultValue, RemoteRange range) {
    if (!AdsManager::IsInitialized() && !AdsManager::RemoteConfigReady()) {
        Log::ErrorFormat("[ADS MANAGER] : QNSDK NOT INITIALIZED! Return default: {0}", defaultValue);
        return defaultValue;
    }
    const std::string text = IFirebaseRemoteConfigService::Find(key).value_or("");
    if (text.empty()) {
        Log::ErrorFormat("[ADS MANAGER] : Firebase Value for Key({0}) is Null or Empty! Return default: {1}", key,
                         defaultValue);
        return defaultValue;
    }
    return range.Read<Number>(key, text).value_or(defaultValue);
}

void CountSession() {
    // Below zero means that nothing is stored yet. The first session sends New_User and stores
    // max(-1, 0) + 1 = 1, the next one stores 2.
    const int sessions = KeyValueStore::GetInt(SessionsKey, -1);
    if (sessions < 0) AdsManager::SendEvent("New_User");
    KeyValueStore::SetInt(SessionsKey, MurelStore::SaturatingAdd(std::max(sessions, 0), 1));
    KeyValueStore::Flush();
}

}  // namespace

void AdsManager::Initialize() {
    if (Instance) return;
    const auto object = engine::Object::Create("AdsManager");
    engine::Scenes::KeepAcrossLoads(*object);
    Instance = object->Add<AdsManager>();
    Core::Initialize();
    QNSDK::StartQNSDK();
    Instance->BindEvents();
    Log::Info("[ADS MANAGER] : Consent ready!");
    Instance->isConsentReady = true;
}

bool AdsManager::IsInitialized() {
    return Core::IsInitialized() && QNSDK::InitializationComplete();
}

void AdsManager::BindEvents() {
    QNSDK::InterstitialDisplayEvent.Add(this, &AdsManager::HandleInterstitialDisplayed);
    QNSDK::InterstitialClickEvent.Add(this, &AdsManager::HandleInterstitialSuccess);
    QNSDK::InterstitialCloseEvent.Add(this, &AdsManager::HandleInterstitialClosed);
    QNSDK::InterstitialFailEvent.Add(this, &AdsManager::HandleInterstitialFailed);
    QNSDK::VideoDisplayEvent.Add(this, &AdsManager::HandleVideoDisplayed);
    QNSDK::VideoSuccessEvent.Add(this, &AdsManager::HandleVideoSuccess);
    QNSDK::VideoCancelEvent.Add(this, &AdsManager::HandleVideoCanceled);
    QNSDK::VideoFailEvent.Add(this, &AdsManager::HandleVideoFailed);

    IFirebaseRemoteConfigService::RemoteConfigLoadingSucceeded.Add(this, &AdsManager::HandleRemoteConfigLoaded);
    IFirebaseRemoteConfigService::RemoteConfigLoadingFailed.Add(
        this, [] { Log::Info("[ADS MANAGER] : Remote config failed!"); });
    // When the core is ready beforehand its event may have gone by, so the handler is called
    // directly.
    if (Core::IsInitialized()) {
        HandleCoreInitialization();
    } else {
        Core::InitializationSucceeded.Add(this, &AdsManager::HandleCoreInitialization);
    }
}

void AdsManager::HandleCoreInitialization() {
    if (const auto remote = Core::GetService<IFirebaseRemoteConfigService>()) remote->FetchRemoteConfig();
}

void AdsManager::HandleRemoteConfigLoaded() {
    // The values are there whether or not ads have started, so they are ready before the first one is read.
    isRemoteConfigReady = true;
    interstitialInterval = TryGetFirebaseValue("INTERSTITIALS_MIN_TIME", interstitialInterval, IntervalRange);
    LoadPacingReference();
    RemoteConfigLoaded.Raise();
    CountSession();
}

void AdsManager::LoadPacingReference() {
    const auto stored = Json::ParseDateTime(KeyValueStore::GetString(PacingReferenceKey));
    // With no readable time stored, the interval starts now: if it is 30, interstitials are
    // refused for the next 30 seconds.
    lastInterstitial = stored.value_or(engine::Time::UtcNow());
    if (!stored) KeyValueStore::SetString(PacingReferenceKey, Json::FormatDateTime(lastInterstitial));
}

void AdsManager::SendEvent(const std::string& name, const plugins::Parameters& parameters) {
    if (!IsInitialized()) return;
    if (const auto analytics = Core::GetService<Halvenir::Firebase::IFirebaseService>()) {
        analytics->LogEvent(name, parameters);
    }
}

int AdsManager::TryGetFirebaseValue(const std::string& key, int defaultValue, RemoteRange range) {
    return RemoteNumber(key, defaultValue, range);
}

float AdsManager::TryGetFirebaseValue(const std::string& key, float defaultValue, RemoteRange range) {
    return RemoteNumber(key, defaultValue, range);
}

bool AdsManager::IsVideoPlacementReady(const std::string& placement) {
    return QNSDK::IsRewardedReady(placement, false);
}

bool AdsManager::IsInterstitialPlacementReady(const std::string& placement) {
    return QNSDK::IsInterstitialReady(placement);
}

void AdsManager::ShowConsentView() {
    if (const auto consent = Core::GetService<IConsentService>())
        consent->AskForConsentAsync(ConsentType::PrivacyPolicy);
}

std::shared_ptr<AdsManager::Show> AdsManager::PrepareVideo(const std::string& placement) {
    rewardGranted = false;
    auto show = std::make_shared<Show>(Show{placement});
    videos.latest = show;
    SendEvent("Video_rewarded_triggered", {{"placement", placement}});
    return show;
}

std::shared_ptr<AdsManager::Show> AdsManager::PrepareInterstitial(const std::string& placement) {
    rewardGranted = false;
    auto show = std::make_shared<Show>(Show{placement});
    interstitials.latest = show;
    // Each skip is used up by one request, whatever the interval says. With 2 skips left, two
    // requests fail and the third is judged by time: 20 seconds after the last against an interval
    // of 30 fails, exactly 30 passes.
    const bool isSkipped = skipInterstitial > 0;
    if (isSkipped) --skipInterstitial;
    if (isSkipped || engine::ToSeconds(engine::Time::UtcNow() - lastInterstitial) < interstitialInterval) {
        // It is no show of the SDK's, so it tells the listeners in its own right.
        show->state = AdState::Failed;
        // Report would write this failure into the show that the SDK is busy with, so the
        // listeners are told directly.
        Announce(InterstitialFailed, InterstitialStateChanged, AdState::Failed);
        SendEvent("Interstitial_Failed");
        return show;
    }
    return show;
}

// The SDK is asked for the front of the queue alone. With A queued and B added the size is 2, so B
// waits until Report removes A and AskNext asks for B.
void AdsManager::Ask(Shows& shows, const std::shared_ptr<Show>& show) {
    // Queued before the SDK is asked, so that an outcome reported from inside that call finds its
    // show.
    shows.asked.push_back(show);
    if (shows.asked.size() == 1) shows.ask(show->placement);
}

engine::Routine AdsManager::AskNext(Shows AdsManager::*format) {
    // Not from inside the outcome of the show before, which the SDK's other listeners have yet to hear of.
    co_await engine::EndOfFrame();
    const Shows& shows = this->*format;
    // The show is not asked for twice: while the queue holds anything, Ask only adds to it.
    if (const auto show = shows.Current()) shows.ask(show->placement);
}

void AdsManager::ShowRewardedVideo(const std::string& placement) {
    Ask(videos, PrepareVideo(placement));
}

void AdsManager::ShowInterstitial(const std::string& placement, const std::string& eventName) {
    const std::shared_ptr<Show> show = PrepareInterstitial(placement);
    if (show->state != AdState::Opened) return;
    if (!eventName.empty()) SendEvent(eventName);
    Ask(interstitials, show);
}

engine::Task<> AdsManager::Task_ShowRewardedVideo(std::string placement, std::string eventName) {
    const std::shared_ptr<Show> show = PrepareVideo(placement);
    // Set before Ask, so that an outcome reported inside that call is not overwritten.
    currentState = AdState::Opened;
    if (!eventName.empty()) SendEvent(eventName);
    Ask(videos, show);
    co_await WaitForOutcome(show);
}

engine::Task<> AdsManager::Task_ShowInterstitial(std::string placement, std::string eventName) {
    // Set before the show is prepared, because a refusal writes Failed here and that has to stand.
    currentState = AdState::Opened;
    const std::shared_ptr<Show> show = PrepareInterstitial(placement);
    // A refusal has ended the show by the time that the call returns; anything else reports later.
    if (show->state != AdState::Opened) co_return;
    if (!eventName.empty()) SendEvent(eventName);
    Ask(interstitials, show);
    co_await WaitForOutcome(show);
}

engine::Routine AdsManager::WaitForOutcome(std::shared_ptr<Show> show) {
    // The wait takes at least 1 + 0.2 = 1.2 seconds, even when the show fails at once. An outcome
    // after 5 seconds ends it at about 5.2.
    co_await engine::RealSeconds(ShortestShowSeconds);
    // The coroutine's own shared pointer keeps the show alive for this raw one, even after the
    // queue has dropped it.
    const auto hasOutcome = [watched = show.get()] { return watched->state != AdState::Opened; };
    co_await engine::Until(hasOutcome);
    co_await engine::RealSeconds(SettlingSeconds);
    // The caller reads what came of its own show, whatever was asked for since.
    currentState = show->state;
    rewardGranted = show->rewardGranted;
}

bool AdsManager::CheckIf_showAdvertWindow() {
    const GlobalConfigSO& config = *GameManager::Instance->Config();
    if (!config.AdvertWindowEnable()) return false;
    ++interstitialDisplayedCount;
    // With a setting of 3, this is true at the third, sixth and ninth count. Zero turns it off,
    // and testing for that first avoids a division by zero. Nothing is counted while the window is
    // disabled.
    return config.ShowEveryInterstitial() != 0 && interstitialDisplayedCount % config.ShowEveryInterstitial() == 0;
}

plugins::Parameters AdsManager::Shows::ParametersNow() const {
    // An event may arrive with nothing queued; the latest show then supplies the placement.
    const std::shared_ptr<Show> show = asked.empty() ? latest : asked.front();
    if (!show) return {};
    return {{"placement", show->placement}};
}

void AdsManager::Report(Shows AdsManager::*format, engine::Event<>& event, engine::Event<AdState>& stateChanged,
                        AdState state, bool isFinal) {
    Shows& shows = this->*format;
    const std::shared_ptr<Show> show = shows.Current();
    if (show) show->state = state;
    // An earlier show's outcome is for its own awaited caller alone: the listeners wait for the latest show.
    if (shows.IsAwaited()) Announce(event, stateChanged, state);
    // A display or a click is not final and leaves the show at the front; a close, a failure, a
    // cancel or a completed video takes it off.
    if (!isFinal || !show) return;
    // Removed only after the listeners have run: a show that one of them requests joins behind
    // this one and is asked for at the end of the frame, not from inside this outcome.
    shows.asked.pop_front();
    if (!shows.asked.empty()) Start(AskNext(format));
}

void AdsManager::Announce(engine::Event<>& event, engine::Event<AdState>& stateChanged, AdState state) {
    // A faulty listener must not leave an awaited show waiting.
    engine::Contain("AdsManager", [&] { event.Raise(); });
    engine::Contain("AdsManager", [&] { stateChanged.Raise(state); });
    // Written last, so listeners still read the previous state here and get the new one as their
    // argument.
    currentState = state;
}

void AdsManager::HandleInterstitialDisplayed() {
    SendEvent("Interstitial_Displayed", interstitials.ParametersNow());
    Report(&AdsManager::interstitials, InterstitialDisplayed, InterstitialStateChanged, AdState::Opened, false);
}

void AdsManager::HandleInterstitialSuccess() {
    // A click ends an awaited show before the ad has closed.
    if (const auto show = interstitials.Current()) show->rewardGranted = true;
    if (interstitials.IsAwaited()) rewardGranted = true;
    Report(&AdsManager::interstitials, InterstitialSuccess, InterstitialStateChanged, AdState::Success, false);
    lastInterstitial = engine::Time::UtcNow();
}

void AdsManager::HandleInterstitialClosed() {
    Report(&AdsManager::interstitials, InterstitialClosed, InterstitialStateChanged, AdState::Closed, true);
    SendEvent("Interstitial_Closed");
}

void AdsManager::HandleInterstitialFailed() {
    Report(&AdsManager::interstitials, InterstitialFailed, InterstitialStateChanged, AdState::Failed, true);
    SendEvent("Interstitial_Failed");
}

void AdsManager::HandleVideoDisplayed() {
    SendEvent("Video_rewarded_served", videos.ParametersNow());
    Report(&AdsManager::videos, VideoDisplayed, VideoStateChanged, AdState::Opened, false);
}

void AdsManager::HandleVideoSuccess() {
    // The reward is set before Report, so that listeners can already read it.
    if (const auto show = videos.Current()) show->rewardGranted = true;
    if (videos.IsAwaited()) rewardGranted = true;
    // Sent before Report takes the show off the queue, after which the placement could be another
    // show's.
    SendEvent("Video_rewarded_completed", videos.ParametersNow());
    Report(&AdsManager::videos, VideoSuccess, VideoStateChanged, AdState::Success, true);
}

void AdsManager::HandleVideoCanceled() {
    Report(&AdsManager::videos, VideoCanceled, VideoStateChanged, AdState::Closed, true);
}

void AdsManager::HandleVideoFailed() {
    Report(&AdsManager::videos, VideoFailed, VideoStateChanged, AdState::Failed, true);
}

}  // namespace Managers
