/*
 * Registers the settings of the cross-promotion service and of its ad units with the engine's
 * reflection, one by one under string names. The service loads the node through
 * GetDeserializedPropertyTree, so a new setting needs both a member in the header and a line here.
 */
#include "sdk/crosspromo/cross_promo_config.h"

namespace Halvenir::CrossPromo {

void AdUnitConfiguration::Describe(engine::Type<AdUnitConfiguration>& type) {
    type.Field("defaultPlacementIdentifier", &AdUnitConfiguration::defaultPlacementIdentifier);
    type.Field("adsDownloadedInAdvance", &AdUnitConfiguration::adsDownloadedInAdvance);
}

void EmbeddedSquareAdUnitConfiguration::Describe(engine::Type<EmbeddedSquareAdUnitConfiguration>& type) {
    // Brings in the fields of the base, the default placement and the number of campaigns fetched
    // in advance.
    type.Base<AdUnitConfiguration>();
    type.Field("behaviourOnClick", &EmbeddedSquareAdUnitConfiguration::behaviourOnClick);
}

void CrossPromoConfigNode::Describe(engine::Type<CrossPromoConfigNode>& type) {
    using Node = CrossPromoConfigNode;
    type.Base<ConfigNode>();
    type.Field("waterfallsSource", &Node::waterfallsSource);
    type.Field("embeddedSquareConfiguration", &Node::embeddedSquareConfiguration);
    type.Field("bannerConfiguration", &Node::bannerConfiguration);
    type.Field("interstitialConfiguration", &Node::interstitialConfiguration);
    type.Field("rewardedConfiguration", &Node::rewardedConfiguration);
    type.Field("iosSchemaTranslationUrl", &Node::iosSchemaTranslationUrl);
    type.Field("maximumConcurrentDownloads", &Node::maximumConcurrentDownloads);
}

}  // namespace Halvenir::CrossPromo
