#pragma once

namespace TolvarGames::AssetManagement {

// Registers the asset-loading systems under their full names.
void RegisterAssetTypes();

}  // namespace TolvarGames::AssetManagement
