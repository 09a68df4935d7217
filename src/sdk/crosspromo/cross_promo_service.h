#pragma once

#include <memory>
#include <vector>

#include "core/services/core_service.h"
#include "sdk/crosspromo/ad_source.h"
#include "sdk/crosspromo/assets_download_manager.h"
#include "sdk/crosspromo/contracts.h"
#include "sdk/crosspromo/cross_promo_config.h"

namespace Halvenir::CrossPromo {

/// Hands out ads for our other games. Its source fills one controller per unit with campaigns; an ad that was shown
/// moves its placement on and reports the impression, and a click is resolved, each through the first handler that
/// takes it. Main thread only: the web views' events are brought there before they reach an ad.
class CrossPromoService final : public CoreService, public IAdSource {
public:
    static void Describe(engine::Type<CrossPromoService>& type);

    /// The running service, or null.
    static std::shared_ptr<CrossPromoService> Current();

    CrossPromoService();
    ~CrossPromoService() override;

    std::shared_ptr<IAd> GetAd(AdUnit unit) override;
    std::shared_ptr<IAd> GetAd(AdUnit unit, const std::string& placement);
    /// The same, for an ad type such as `Banner`, at the unit's default placement when none is given.
    template <class Ad>
    std::shared_ptr<Ad> GetAd(const std::string& placement = {}) {
        return std::dynamic_pointer_cast<Ad>(placement.empty() ? GetAd(Ad::Unit) : GetAd(Ad::Unit, placement));
    }

    bool IsAdAvailable(AdUnit unit);
    bool IsAdAvailable(AdUnit unit, const std::string& placement);

    /// Throws for a value outside the four units.
    IAdUnitController* GetAdUnitController(AdUnit unit);
    /// Null before initialization, and when the node lacks it.
    std::shared_ptr<AdUnitConfiguration> GetAdUnitConfiguration(AdUnit unit) const;

    bool CanShowAd(const AdFilterArgs& args) const { return adFilter && adFilter->CanShowAd(args); }
    /// Moves the placement on at once, then reports through the handlers, in a task of the service's own.
    void ExecuteImpression(AdUnit unit, DisplayedAdInfo info);
    /// Never fails.
    engine::Task<> ExecuteClickAsync(AdUnit unit, DisplayedAdInfo info);

    IWaterfallsSource* WaterfallsSource() const { return waterfallsSource.get(); }
    AssetsDownloadManager& GetAssetsDownloadManager() { return assetsDownloadManager; }

private:
    void OnInitialize() override;
    void OnDeinitialize() override;
    engine::Task<> RunImpression(AdUnit unit, DisplayedAdInfo info);

    std::shared_ptr<CrossPromoConfigNode> configNode;
    std::unique_ptr<IAdUnitController> embeddedSquareController;
    std::unique_ptr<IAdUnitController> interstitialController;
    std::unique_ptr<IAdUnitController> bannerController;
    std::unique_ptr<IAdUnitController> rewardedController;
    std::unique_ptr<IAdFilter> adFilter;
    std::shared_ptr<IWaterfallsSource> waterfallsSource;
    std::vector<std::shared_ptr<IImpressionTarget>> impressionTargets;
    std::vector<std::shared_ptr<IClickTarget>> clickTargets;
    AssetsDownloadManager assetsDownloadManager;
    /// Whether the source could be made. The base's flag is set even when it could not.
    bool isRunning = false;
};

}  // namespace Halvenir::CrossPromo
