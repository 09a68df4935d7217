/*
 * Tells the engine's type system which fields the assets config has. The node holds a server
 * config and the resources, and a resource in turn holds its variants.
 */
#include "ui/assets/assets_config_node.h"

namespace Halvenir::Assets::Config {

void AssetsServerConfig::Describe(engine::Type<AssetsServerConfig>& type) {
    type.Field("url", &AssetsServerConfig::url);
}

void AssetsResourceVariant::Describe(engine::Type<AssetsResourceVariant>& type) {
    // The quoted names are separate from the members they stand beside, so renaming a member
    // leaves the field's name as it was.
    type.Field("identifier", &AssetsResourceVariant::identifier);
    type.Field("resourceName", &AssetsResourceVariant::resourceName);
    type.Field("requiredVersion", &AssetsResourceVariant::requiredVersion);
    type.Field("serverRelativePath", &AssetsResourceVariant::serverRelativePath);
    type.Field("customServerConfig", &AssetsResourceVariant::customServerConfig);
    type.Field("streamingAssetsPath", &AssetsResourceVariant::streamingAssetsPath);
    type.Field("versionInStreamingAssets", &AssetsResourceVariant::versionInStreamingAssets);
}

void AssetsResource::Describe(engine::Type<AssetsResource>& type) {
    type.Field("identifier", &AssetsResource::identifier);
    type.Field("defaultVariant", &AssetsResource::defaultVariant);
    type.Field("variants", &AssetsResource::variants);
}

void AssetsConfigNode::Describe(engine::Type<AssetsConfigNode>& type) {
    // Only this type names ConfigNode as its base; the other three are described as plain parts
    // with fields alone.
    type.Base<ConfigNode>();
    type.Field("timeout", &AssetsConfigNode::timeout);
    type.Field("temporaryResourcesRetention", &AssetsConfigNode::temporaryResourcesRetention);
    type.Field("serverConfig", &AssetsConfigNode::serverConfig);
    type.Field("resources", &AssetsConfigNode::resources);
}

}  // namespace Halvenir::Assets::Config
