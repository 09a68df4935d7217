/*
 * Registers each setting of the node with the engine's reflection, under a string equal to its
 * member's name, after those of the base. A setting added to the header needs a line here as well,
 * or reflection will not know it.
 */
#include "sdk/crosspromo/ovra/ovra_config.h"

namespace Halvenir::CrossPromo::Ovra {

void OvraConfigNode::Describe(engine::Type<OvraConfigNode>& type) {
    using Node = OvraConfigNode;
    type.Base<ConfigNode>();
    type.Field("serviceUrl", &Node::serviceUrl);
    type.Field("appStoreId", &Node::appStoreId);
    type.Field("useDifferentAppIdInEditor", &Node::useDifferentAppIdInEditor);
    type.Field("applicationIdentifier", &Node::applicationIdentifier);
    type.Field("editorIdfa", &Node::editorIdfa);
    type.Field("bannerHtmlContainer", &Node::bannerHtmlContainer);
    type.Field("queryForBanners", &Node::queryForBanners);
    type.Field("queryForEmbeddedSquare", &Node::queryForEmbeddedSquare);
    type.Field("queryForInterstitials", &Node::queryForInterstitials);
    type.Field("queryForRewarded", &Node::queryForRewarded);
}

}  // namespace Halvenir::CrossPromo::Ovra
