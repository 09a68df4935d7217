#pragma once

#include <string>

#include "engine/runtime/event.h"

namespace Tarvex::Quenly {

/// Mediation as the ad policies see it. An event with a text carries the placement, unless it says otherwise.
class IAdsProvider {
public:
    virtual ~IAdsProvider() = default;

    /// Stores the consent for `Initialize`.
    virtual void SetConsent(bool hasConsent) = 0;
    virtual void Initialize(bool autoInterstitialCaching) = 0;

    /// Loads the first interstitial, when that is not automatic.
    virtual void StartCachingInterstitial() = 0;
    virtual bool IsInterstitialReady(const std::string& placement) const = 0;
    /// Does nothing at all unless an interstitial is ready.
    virtual void ShowAdWithLocation(const std::string& placement) = 0;

    virtual bool IsVideoAvailable(const std::string& placement) const = 0;
    /// Whether a rewarded ad is on screen.
    virtual bool IsVideoShowed() const = 0;
    virtual void ShowVideo(const std::string& placement) = 0;

    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;

    engine::Event<> GetInterstitialRequestEvent;
    engine::Event<> InterstitialCachedSuccessfulEvent;
    engine::Event<> InterstitialCachedFailEvent;
    engine::Event<const std::string&> InterstitialDisplayEvent;
    engine::Event<> InterstitialClickedEvent;
    /// An interstitial was closed.
    engine::Event<> EndOfAdEvent;
    /// An interstitial failed to display.
    engine::Event<> AdFailEvent;

    engine::Event<> GetVideoRequestEvent;
    engine::Event<> VideoCachedSuccessfulEvent;
    engine::Event<> VideoCachedFailEvent;
    engine::Event<const std::string&> VideoDisplayEvent;
    engine::Event<> VideoClickEvent;
    engine::Event<> VideoSuccessEvent;
    engine::Event<> VideoCanceledEvent;
    engine::Event<const std::string&> VideoFailEvent;

    /// Raised before the banner shows.
    engine::Event<> BannerShowEvent;
    engine::Event<> BannerHideEvent;
    /// With the ad unit's identifier.
    engine::Event<const std::string&> ClickOnBannerEvent;
};

}  // namespace Tarvex::Quenly
