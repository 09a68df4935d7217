#pragma once

namespace Halvenir::Assets {

void RegisterAssetTypes();

}  // namespace Halvenir::Assets
