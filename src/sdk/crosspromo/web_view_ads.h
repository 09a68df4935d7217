#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/math/vector.h"
#include "sdk/crosspromo/ad_queue.h"
#include "sdk/plugins/web_views/web_views.h"

namespace Halvenir::CrossPromo {

/// What a web view's page is told of its content: one member, "$asset_path_0$", with the local path of the file.
struct ContentDescription {
    static void Describe(engine::Type<ContentDescription>& type);

    std::string assetPath;
};

/// An ad that the web-view plug-in shows. The plug-in echoes the identifier in every event; its events reach the ad
/// on the main thread.
class WebViewAd : public virtual IAd, public engine::Tracked {
public:
    WebViewAd(AdUnit unit, std::string identifier, const AdData& campaign, DisplayedAdInfo info)
        : unit(unit),
          identifier(std::move(identifier)),
          localHostAssetUrl(campaign.localHostAssetUrl),
          localContentAssetUrl(campaign.localContentAssetUrl),
          currentlyDisplayedAdInfo(std::move(info)) {}

    /// Reports the click, and then raises `Clicked`; also for an ad that is destroyed.
    void Click() override;
    void Destroy() override { isDestroyed = true; }
    /// Only the first call counts.
    void Impress() override;
    /// What the plug-in's "shown" says.
    void OnAdExecuted(bool success);

    const std::string& Identifier() const { return identifier; }
    const DisplayedAdInfo& Info() const { return currentlyDisplayedAdInfo; }

protected:
    /// False, with the disposed-ad error, for an ad that is destroyed.
    bool CanBeUsed() const;
    /// The JSON object that tells the page its content file.
    std::string Description() const;
    void LogShow(std::string_view kind) const;

    AdUnit unit;
    bool isDestroyed = false;
    bool impressionTracked = false;
    std::string identifier;
    std::string localHostAssetUrl;
    std::string localContentAssetUrl;
    DisplayedAdInfo currentlyDisplayedAdInfo;

private:
    engine::Task<> ReportClick();
};

class Interstitial final : public WebViewAd {
public:
    static constexpr AdUnit Unit = AdUnit::Interstitial;

    Interstitial(std::string identifier, const AdData& campaign, DisplayedAdInfo info)
        : WebViewAd(Unit, std::move(identifier), campaign, std::move(info)) {}

    void Show() override;
    /// The native view is not told.
    void Hide() override;
};

class Rewarded final : public WebViewAd, public IRewardedAd {
public:
    static constexpr AdUnit Unit = AdUnit::Rewarded;

    Rewarded(std::string identifier, const AdData& campaign, DisplayedAdInfo info)
        : WebViewAd(Unit, std::move(identifier), campaign, std::move(info)) {}

    void Show() override;
    /// Without a reward; the native view is not told.
    void Hide() override { HideWithResult(false); }
    void HideWithResult(bool grant);
    bool GrantReward() const override { return grantReward; }

    /// Before `Hidden`.
    engine::Event<bool> HiddenWithResult;

private:
    bool grantReward = false;
};

/// Can be hidden and shown again until it is destroyed.
class Banner final : public WebViewAd {
public:
    static constexpr AdUnit Unit = AdUnit::Banner;

    Banner(std::string identifier, const AdData& campaign, DisplayedAdInfo info)
        : WebViewAd(Unit, std::move(identifier), campaign, std::move(info)) {}

    void Show() override;
    void Hide() override;
    void Destroy() override;
};

/// Makes the web-view ads of one unit from its rings, and routes the plug-in's events to them. The events come on the
/// plug-in's thread and are carried to the main thread first.
class WebViewAdController : public AdUnitControllerBase {
public:
    std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;
    void Initialize() override;
    void Deinitialize() override;

    /// The listener to hand the plug-in.
    static std::shared_ptr<plugins::WebViewAdEventListener> Listener(AdUnit unit);

    /// Routes an event on the main thread.
    static void HandleAdEvent(AdUnit unit, const std::string& adId, const std::string& eventId,
                              const std::string& data);

protected:
    virtual std::shared_ptr<WebViewAd> MakeAd(std::string identifier, const AdData& campaign, DisplayedAdInfo info) = 0;
    /// Gives false for an event of no meaning to this unit.
    virtual bool OnAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) = 0;
    std::shared_ptr<WebViewAd> Find(const std::string& adId, std::string_view event) const;

    std::map<std::string, std::shared_ptr<WebViewAd>> activeAds;

private:
    /// The controllers that hear the plug-in, by unit; each is set while its service runs.
    static inline std::array<WebViewAdController*, 4> controllers{};
};

class InterstitialController final : public WebViewAdController {
private:
    AdUnit SupportedAdUnit() const override { return AdUnit::Interstitial; }
    std::shared_ptr<WebViewAd> MakeAd(std::string identifier, const AdData& campaign, DisplayedAdInfo info) override {
        return std::make_shared<Interstitial>(std::move(identifier), campaign, std::move(info));
    }
    bool OnAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) override;
};

class RewardedController final : public WebViewAdController {
private:
    AdUnit SupportedAdUnit() const override { return AdUnit::Rewarded; }
    std::shared_ptr<WebViewAd> MakeAd(std::string identifier, const AdData& campaign, DisplayedAdInfo info) override {
        return std::make_shared<Rewarded>(std::move(identifier), campaign, std::move(info));
    }
    bool OnAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) override;
};

class BannerController final : public WebViewAdController {
public:
    /// Always 320 x 50 here.
    static engine::Vec2 GetSupportedBannerSize();

    void Initialize() override;

private:
    AdUnit SupportedAdUnit() const override { return AdUnit::Banner; }
    std::shared_ptr<WebViewAd> MakeAd(std::string identifier, const AdData& campaign, DisplayedAdInfo info) override {
        return std::make_shared<Banner>(std::move(identifier), campaign, std::move(info));
    }
    bool OnAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) override;

    static inline engine::Vec2 supportedBannerSize{0, 0};
};

/// Reads a flag of the plug-in: "true" in any letter case, with white space around it; anything else is false.
bool ReadFlag(std::string_view text);

}  // namespace Halvenir::CrossPromo
