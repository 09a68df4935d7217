#pragma once

#include "core/config/config_node.h"

namespace Halvenir::Assets::Config {

struct AssetsServerConfig {
    static void Describe(engine::Type<AssetsServerConfig>& type);

    std::string url;
};

/// One form of a resource, such as that for a screen density.
struct AssetsResourceVariant {
    static void Describe(engine::Type<AssetsResourceVariant>& type);

    /// Empty for a resource's only variant.
    std::string identifier;
    /// The name of a bundle that may be loaded already.
    std::string resourceName;
    std::uint32_t requiredVersion = 1;
    std::string serverRelativePath;
    /// Counts when it has an address.
    AssetsServerConfig customServerConfig;
    /// A packaged copy, and its version.
    std::string streamingAssetsPath;
    std::uint32_t versionInStreamingAssets = 1;
};

/// A versioned file on a server.
struct AssetsResource {
    static void Describe(engine::Type<AssetsResource>& type);

    bool HasVariants() const { return !variants.empty(); }

    std::string identifier;
    AssetsResourceVariant defaultVariant;
    std::vector<AssetsResourceVariant> variants;
};

/// The resources that the program can download, and the rules of their cache.
class AssetsConfigNode : public Halvenir::Config::ConfigNode {
public:
    static constexpr const char* ConfigKey = "CoreAssets";

    static void Describe(engine::Type<AssetsConfigNode>& type);
    std::string Key() const override { return ConfigKey; }

    /// Milliseconds.
    int timeout = 60000;
    /// The days for which an unused temporary file is kept.
    int temporaryResourcesRetention = 7;
    AssetsServerConfig serverConfig;
    std::vector<AssetsResource> resources;
};

}  // namespace Halvenir::Assets::Config
