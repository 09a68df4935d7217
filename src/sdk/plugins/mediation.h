#pragma once

#include <string>

#include "engine/runtime/event.h"

namespace plugins {

enum class AdFormat { Interstitial, Rewarded };

/// What mediation knows of an impression.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    /// The text that was given with the show.
    std::string placement;
    /// In US dollars.
    double revenue = 0;
};

/// The full-screen ads of one format. A load ends in `Loaded` or `LoadFailed`, and a show in `Hidden` or
/// `DisplayFailed`, exactly once.
class FullscreenAds {
public:
    virtual ~FullscreenAds() = default;

    virtual void Load(const std::string& adUnitId) = 0;
    virtual bool IsReady(const std::string& adUnitId) const = 0;
    virtual void Show(const std::string& adUnitId, const std::string& placement) = 0;

    engine::Event<> Loaded;
    engine::Event<> LoadFailed;
    engine::Event<> Displayed;
    engine::Event<> DisplayFailed;
    engine::Event<> Clicked;
    engine::Event<> Hidden;
    /// Only for rewarded ads. It may come after `Hidden`.
    engine::Event<> RewardReceived;
};

/// The plug-in that chooses among ad networks and shows their ads.
class Mediation {
public:
    virtual ~Mediation() = default;

    virtual std::string Version() const = 0;
    virtual void SetHasUserConsent(bool hasConsent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void Initialize(const std::string& sdkKey) = 0;
    virtual bool IsInitialized() const = 0;

    virtual FullscreenAds& Ads(AdFormat format) = 0;
    /// The banner sits at the bottom centre, and is hidden until it is shown.
    virtual void CreateBanner(const std::string& adUnitId) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void ShowDebugger() = 0;

    engine::Event<> Initialized;
    /// For every format.
    engine::Event<const AdInfo&> RevenuePaid;
    /// With the ad unit's identifier.
    engine::Event<const std::string&> BannerClicked;
};

}  // namespace plugins
