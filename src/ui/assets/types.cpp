#include "ui/assets/types.h"

#include "ui/assets/assets_service.h"
#include "ui/assets/cache.h"

namespace Halvenir::Assets {

void RegisterAssetTypes() {
    engine::TypeModule types("Assets");
    types.Add<Config::AssetsServerConfig>("Halvenir.Assets.Config.AssetsServerConfig");
    types.Add<Config::AssetsResourceVariant>("Halvenir.Assets.Config.AssetsResourceVariant");
    types.Add<Config::AssetsResource>("Halvenir.Assets.Config.AssetsResource");
    types.Add<Config::AssetsConfigNode>("Halvenir.Assets.Config.AssetsConfigNode");
    types.Add<AssetMetadata>("Halvenir.Assets.AssetMetadata");
    types.Add<IAssetsService>("Halvenir.Assets.IAssetsService");
    types.Add<AssetsService>("Halvenir.Assets.AssetsService");
}

}  // namespace Halvenir::Assets
