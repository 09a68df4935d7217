#pragma once

#include <memory>

#include "core/utility/remote_range.h"
#include "engine/scene/component.h"
#include "sdk/crosspromo/ad.h"
#include "sdk/publisher/ads/ads_provider.h"

namespace Tarvex::Quenly {

/// The intervals of cross-promotion that a remote value may set: every Nth banner or show; below 1 it has its own
/// meaning, which -1 is enough to give.
inline constexpr Halvenir::Utility::RemoteRange ShareRange{-1, 1000};

/// Keeps a banner up while the game wants one, except during full-screen ads. With an interval N above 0, every Nth
/// period belongs to cross-promotion, beginning with the first.
class BannerMechanism final : public engine::Component {
public:
    static inline engine::Ref<BannerMechanism> Instance;

    static bool BannerOnScreen() { return Instance && Instance->bannerOnScreen; }

    void SetAdsProvider(engine::Ref<IAdsProvider> provider);
    /// Does nothing before ads have started or during a full-screen ad.
    void ShowBanner();
    /// After a user action the banner does not come back by itself.
    void HideBanner(bool userAction);
    /// A full-screen ad is about to show.
    void FullscreenAdShowed();

    /// Only for banners from cross-promotion.
    engine::Event<> BannerShown;

private:
    void OnCreate() override;
    void OnFrame() override;

    void AfterFullscreenAd();
    void StartPeriod();
    void ShowCrossPromoBanner();
    engine::Routine ShowWhenProviderExists();

    engine::Ref<IAdsProvider> adsProvider;
    std::shared_ptr<Halvenir::CrossPromo::IAd> currentlyDisplayedCrossPromoBanner;
    /// The shows so far, of both kinds.
    int count = 0;
    int interval = 0;
    /// When the period began, and its length, in real seconds.
    double timer = 0;
    double refreshTimer = 0;
    /// How long the held cross-promotion banner has been on screen.
    double ovraBannerTime = 0;
    bool bannerOnScreen = false;
    bool bannerShouldBeShowed = false;
    bool timerRunning = false;
    bool ovraOnScreen = false;
    bool interstitialOnScreen = false;
    bool bannerQueued = false;
};

}  // namespace Tarvex::Quenly
