#pragma once

#include <memory>
#include <string>

#include "core/config/config_node.h"

namespace Halvenir::CrossPromo {

/// What a click on the embedded square does after it has been reported.
enum class EmbeddedSquareBehaviourOnClick { DoNothing, ShowNextVideo, Hide };

/// The settings of one ad unit.
struct AdUnitConfiguration {
    static void Describe(engine::Type<AdUnitConfiguration>& type);

    std::string defaultPlacementIdentifier = "default";
    /// Campaigns of each placement whose files are fetched before they are due.
    int adsDownloadedInAdvance = 1;
};

struct BannerAdUnitConfiguration : AdUnitConfiguration {
    static void Describe(engine::Type<BannerAdUnitConfiguration>& type) { type.Base<AdUnitConfiguration>(); }
};

struct InterstitialConfiguration : AdUnitConfiguration {
    static void Describe(engine::Type<InterstitialConfiguration>& type) { type.Base<AdUnitConfiguration>(); }
};

struct RewardedConfiguration : AdUnitConfiguration {
    static void Describe(engine::Type<RewardedConfiguration>& type) { type.Base<AdUnitConfiguration>(); }
};

struct EmbeddedSquareAdUnitConfiguration : AdUnitConfiguration {
    static void Describe(engine::Type<EmbeddedSquareAdUnitConfiguration>& type);

    EmbeddedSquareAdUnitConfiguration() { adsDownloadedInAdvance = 2; }

    EmbeddedSquareBehaviourOnClick behaviourOnClick = EmbeddedSquareBehaviourOnClick::ShowNextVideo;
};

/// Where the campaigns come from, and how each unit treats them.
class CrossPromoConfigNode : public Config::ConfigNode {
public:
    static constexpr std::string_view ConfigNodeKey = "CrossPromo";

    static void Describe(engine::Type<CrossPromoConfigNode>& type);

    std::string Key() const override { return std::string(ConfigNodeKey); }

    /// The full type name of the campaign source.
    std::string waterfallsSource;
    std::shared_ptr<EmbeddedSquareAdUnitConfiguration> embeddedSquareConfiguration =
        std::make_shared<EmbeddedSquareAdUnitConfiguration>();
    std::shared_ptr<BannerAdUnitConfiguration> bannerConfiguration = std::make_shared<BannerAdUnitConfiguration>();
    std::shared_ptr<InterstitialConfiguration> interstitialConfiguration =
        std::make_shared<InterstitialConfiguration>();
    std::shared_ptr<RewardedConfiguration> rewardedConfiguration = std::make_shared<RewardedConfiguration>();
    /// For another platform; not read here.
    std::string iosSchemaTranslationUrl = "https://content.example.com/crosspromo/schemes.json";
    int maximumConcurrentDownloads = 3;
};

}  // namespace Halvenir::CrossPromo
