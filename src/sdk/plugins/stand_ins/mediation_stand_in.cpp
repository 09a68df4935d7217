/*
 * Plays out loading, showing, rewards and banners as the settings prescribe, and raises the events
 * that a real plug-in would. A fullscreen ad goes from `Load` to `Show`, which uses up the loaded
 * ad and starts `Play` or `FailToShow`. `Play` tells of the display and the revenue, watches the
 * screen until it closes, and ends with `Hidden`. The settings are shared, so a change in them
 * takes effect at the next step that reads them.
 */
#include "sdk/plugins/stand_ins/mediation_stand_in.h"

#include "sdk/plugins/stand_ins/answers.h"
#include "sdk/plugins/stand_ins/screens.h"

namespace plugins {

namespace {

constexpr const char* NetworkName = "stand-in";
constexpr double BannerRevenue = 0.001;

}  // namespace

const AdSettings& FullscreenAdsStandIn::Settings() const {
    const StandInSettings& settings = StandInSettings::Current();
    return format == AdFormat::Rewarded ? settings.rewarded : settings.interstitial;
}

void FullscreenAdsStandIn::Load(const std::string&) {
    // A call during a running load starts nothing, and the one answer serves both.
    if (loading.IsDone()) loading = FinishLoading();
}

engine::Task<> FullscreenAdsStandIn::FinishLoading() {
    co_await engine::RealSeconds(Settings().loadDelay);
    // The other outcomes load as well, so an ad that will refuse to show still reports itself
    // ready.
    isLoaded = Settings().outcome != AdOutcome::NoFill;
    // A listener may ask for the next load.
    loading = {};
    Tell(isLoaded ? Loaded : LoadFailed);
}

void FullscreenAdsStandIn::Show(const std::string& adUnitId, const std::string& placement) {
    // Cleared even when the showing fails, so each attempt needs a load of its own.
    const bool wasLoaded = std::exchange(isLoaded, false);
    // A reward still on its way from the previous ad is given up here and never arrives.
    lateReward.Stop();
    // `screen` is shared by both formats, so an interstitial cannot open over a rewarded ad.
    if (wasLoaded && !screen && Settings().outcome == AdOutcome::Shows) {
        Play({adUnitId, NetworkName, placement, Settings().revenue});
    } else {
        FailToShow();
    }
}

engine::Task<> FullscreenAdsStandIn::FailToShow() {
    co_await engine::NextFrame();
    Tell(DisplayFailed);
}

engine::Task<> FullscreenAdsStandIn::Play(AdInfo info) {
    // A copy, so that a change in the settings cannot alter an ad halfway through.
    const AdSettings settings = Settings();
    const bool isRewarded = format == AdFormat::Rewarded;
    engine::Ref<AdScreen> ad;
    // An error while opening leaves `ad` null, and the caller then hears `DisplayFailed` instead
    // of nothing.
    engine::Contain("a stand-in ad",
                    [&] { ad = StandInScreen::Open(isRewarded ? "rewarded_ad" : "interstitial_ad").As<AdScreen>(); });
    if (!ad) {
        FailToShow();
        co_return;
    }
    screen = ad;
    ad->Clicked.Add(this, [this] { Tell(Clicked); });
    if (isRewarded) ad->ShowCountdown(0, settings.duration);

    co_await engine::NextFrame();
    Tell(Displayed);
    Tell(mediation.RevenuePaid, info);

    const double start = engine::Time::RealNow();
    bool isWatched = false;
    while (ad) {
        const double elapsed = engine::Time::RealNow() - start;
        if (!isWatched) {
            // Stays true once reached, which stops the countdown and keeps the reward from being
            // told twice. With a duration of 5, closing after 3 seconds earns nothing.
            isWatched = elapsed >= settings.duration;
            if (isRewarded) ad->ShowCountdown(elapsed, settings.duration);
            if (isRewarded && isWatched && settings.rewardDelay <= 0) Tell(RewardReceived);
        }
        if (settings.viewer == Viewer::Clicks) ad->ReportClick();
        // A viewer who watches closes the ad when the duration is over, and the player closes it
        // by hand. The remaining viewers close it on the first pass, for `Clicks` right after the
        // click.
        if (settings.viewer == Viewer::Watches ? isWatched : settings.viewer != Viewer::Player) ad->Close();
        co_await engine::NextFrame();
    }
    // Stored before `Hidden` is told, so that a listener who shows the next ad at once has this
    // task to stop.
    if (isRewarded && isWatched && settings.rewardDelay > 0) lateReward = SendLateReward();
    Tell(Hidden);
}

engine::Task<> FullscreenAdsStandIn::SendLateReward() {
    co_await engine::RealSeconds(Settings().rewardDelay);
    Tell(RewardReceived);
}

engine::Task<> MediationStandIn::StartUp() {
    isInitialized = co_await AwaitAnswer(&StandInSettings::Current().mediation);
    if (isInitialized) Initialized.Raise();
}

void MediationStandIn::CreateBanner(const std::string& adUnitId) {
    // The banner is made once, so clicks keep reporting the id of the first call.
    if (banner) return;
    banner = StandInScreen::Open("banner_ad");
    banner->Owner().SetActive(false);
    banner->Clicked.Add(this, [this, adUnitId] { BannerClicked.Raise(adUnitId); });
}

void MediationStandIn::ShowBanner(const std::string& adUnitId) {
    // Showing a visible banner again pays nothing, but hiding and showing it pays once more.
    if (!banner || banner->Owner().IsActive()) return;
    banner->Owner().SetActive(true);
    PayForBanner(adUnitId);
}

void MediationStandIn::HideBanner(const std::string&) {
    if (banner) banner->Owner().SetActive(false);
}

// Holds its own copy of the id, since it goes on after `ShowBanner` has returned.
engine::Task<> MediationStandIn::PayForBanner(std::string adUnitId) {
    co_await engine::NextFrame();
    RevenuePaid.Raise({adUnitId, NetworkName, "", BannerRevenue});
}

void MediationStandIn::ShowDebugger() {
    // The screen is reused while it is open, and its message is made anew at each call.
    if (!debugger) debugger = StandInScreen::Open("mediation_debugger");
    const auto stateOf = [](const FullscreenAds& ads) { return ads.IsReady({}) ? "loaded" : "not loaded"; };
    debugger->SetMessage(fmt::format("Stand-in: {}\nInterstitial: {}\nRewarded: {}\nBanner: {}",
                                     isInitialized ? "started" : "not started", stateOf(interstitials),
                                     stateOf(rewarded), banner && banner->Owner().IsActive() ? "shown" : "hidden"));
}

}  // namespace plugins
