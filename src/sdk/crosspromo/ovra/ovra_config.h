#pragma once

#include "core/config/config_node.h"

namespace Halvenir::CrossPromo::Ovra {

/// Where our cross-promotion server is, and which units to ask it for.
class OvraConfigNode : public Config::ConfigNode {
public:
    static constexpr std::string_view ConfigNodeKey = "CrossPromo.Ovra";

    static void Describe(engine::Type<OvraConfigNode>& type);

    std::string Key() const override { return std::string(ConfigNodeKey); }

    /// Each request replaces its path.
    std::string serviceUrl = "https://crosspromo-dev.example.com/";
    /// No longer read: the identifier comes from the application's metadata.
    std::string appStoreId;
    // These three serve only runs in an editor.
    bool useDifferentAppIdInEditor = false;
    std::string applicationIdentifier;
    std::string editorIdfa = "00000000-0000-0000-0000-000000000001";
    /// The page in which every banner is shown.
    std::string bannerHtmlContainer = "https://cdn.example.com/test/banner.html";
    bool queryForBanners = true;
    bool queryForEmbeddedSquare = true;
    bool queryForInterstitials = true;
    bool queryForRewarded = true;
};

}  // namespace Halvenir::CrossPromo::Ovra
