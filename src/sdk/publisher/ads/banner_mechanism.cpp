/*
 * Runs the banner strip as a row of timed periods, each given either to the ads provider or to
 * cross-promotion. ShowBanner opens a period, reads its length and the interval from the
 * parameters and picks the side; with an interval above 0, OnFrame closes the period once it has
 * run out and opens the next. Full-screen ads interrupt through FullscreenAdShowed, and the
 * outcome events of QNSDK lead back through AfterFullscreenAd. The wish of the game is kept apart
 * from what is on screen, so that it survives such interruptions.
 */
#include "sdk/publisher/ads/banner_mechanism.h"

#include "core/core.h"
#include "sdk/crosspromo/ad_source.h"
#include "sdk/publisher/qnsdk.h"

namespace Tarvex::Quenly {

namespace {

constexpr double DefaultRefreshSeconds = 20;
/// Up to an hour; a longer period leaves one banner up for good.
constexpr Halvenir::Utility::RemoteRange RefreshRange{0, 3600};
constexpr double ProviderCheckSeconds = 1;

}  // namespace

void BannerMechanism::OnCreate() {
    Instance = this;
    // An outcome missing from this list would leave interstitialOnScreen set, and ShowBanner
    // refuses as long as it is.
    for (engine::Event<>* outcome : {&QNSDK::InterstitialCloseEvent, &QNSDK::InterstitialFailEvent,
                                     &QNSDK::VideoCancelEvent, &QNSDK::VideoFailEvent, &QNSDK::VideoSuccessEvent}) {
        outcome->Add(this, &BannerMechanism::AfterFullscreenAd);
    }
}

void BannerMechanism::SetAdsProvider(engine::Ref<IAdsProvider> provider) {
    if (adsProvider) adsProvider->BannerShowEvent.RemoveAll(this);
    adsProvider = provider;
    if (!provider) return;
    provider->BannerShowEvent.Add(this, [this] {
        if (ovraOnScreen) adsProvider->HideBanner();
    });
}

void BannerMechanism::ShowBanner() {
    if (!QNSDK::InitializationComplete() || bannerOnScreen || interstitialOnScreen) return;
    // The hide also clears bannerShouldBeShowed, which is why the wish is set only after it.
    HideBanner(true);
    bannerShouldBeShowed = true;
    StartPeriod();

    // The count is tested before it grows: with an interval of 3, shows 0, 3 and 6 are
    // cross-promotion. An interval of 0 fails the first test, which keeps the remainder from
    // dividing by zero.
    if (interval > 0 && count % interval == 0) {
        ShowCrossPromoBanner();
    } else if (adsProvider) {
        adsProvider->ShowBanner();
    } else {
        if (!std::exchange(bannerQueued, true)) Start(ShowWhenProviderExists());
        return;
    }
    bannerOnScreen = true;
    ++count;
}

void BannerMechanism::StartPeriod() {
    const std::string refreshTime = QNSDK::GetParameter("BannerRefreshTime");
    refreshTimer = refreshTime.empty()
                       ? DefaultRefreshSeconds
                       : RefreshRange.Read<double>("BannerRefreshTime", refreshTime).value_or(refreshTimer);
    // A length of 0 would end the period on almost the next frame. A text that yields no value
    // keeps the length of the period before, which is still 0 if there was none.
    if (refreshTimer == 0) refreshTimer = DefaultRefreshSeconds;
    timerRunning = true;
    timer = engine::Time::RealNow();
    const std::string share = QNSDK::GetParameter("OvraBannerInterval");
    interval = share.empty() ? 0 : ShareRange.Read<int>("OvraBannerInterval", share).value_or(interval);
}

// A turn without a campaign leaves the strip empty for its period.
void BannerMechanism::ShowCrossPromoBanner() {
    using namespace Halvenir::CrossPromo;
    ovraOnScreen = true;
    if (const auto source = Core::GetService<IAdSource>(); source && !currentlyDisplayedCrossPromoBanner) {
        currentlyDisplayedCrossPromoBanner = source->GetAd(AdUnit::Banner);
    }
    if (const auto banner = currentlyDisplayedCrossPromoBanner) {
        banner->Shown.Add(this, [this] { BannerShown.Raise(); });
        banner->Show();
    }
    if (adsProvider) adsProvider->HideBanner();
}

engine::Routine BannerMechanism::ShowWhenProviderExists() {
    while (!adsProvider) co_await engine::RealSeconds(ProviderCheckSeconds);
    // The wish is read after the wait, because the game may have hidden the banner in the
    // meantime.
    if (bannerShouldBeShowed) adsProvider->ShowBanner();
    bannerQueued = false;
}

void BannerMechanism::HideBanner(bool userAction) {
    if (ovraOnScreen) ovraBannerTime += engine::Time::RealNow() - timer;
    if (userAction) bannerShouldBeShowed = false;
    bannerOnScreen = ovraOnScreen = timerRunning = false;

    const auto banner = currentlyDisplayedCrossPromoBanner;
    if (banner) banner->Shown.RemoveAll(this);
    // The time adds up over several turns. With a length of 20, a banner hidden after 15 seconds
    // is kept for later; 10 seconds more make 25, so it is destroyed and the next turn asks for a
    // new ad.
    if (ovraBannerTime > refreshTimer) {
        ovraBannerTime = 0;
        currentlyDisplayedCrossPromoBanner.reset();
        if (banner) banner->Destroy();
    } else if (banner) {
        banner->Hide();
    }
    if (adsProvider) adsProvider->HideBanner();
}

void BannerMechanism::OnFrame() {
    // Without an interval, mediation refreshes its banner by itself.
    if (!timerRunning || interval == 0 || engine::Time::RealNow() - timer <= refreshTimer) return;
    // ShowBanner returns at once while bannerOnScreen is set, so the old period has to be closed
    // first.
    HideBanner(false);
    ShowBanner();
}

void BannerMechanism::FullscreenAdShowed() {
    interstitialOnScreen = true;
    if (bannerOnScreen) HideBanner(false);
}

void BannerMechanism::AfterFullscreenAd() {
    interstitialOnScreen = false;
    if (bannerShouldBeShowed && !bannerOnScreen) ShowBanner();
}

}  // namespace Tarvex::Quenly
