// Where the game list comes from: the list asset through a launcher-side
// loader at start-up, then the bundles once the game resource loader runs.
#include "core/config/game_config_info.h"
#include "resources/config/resource_loader_config.h"
#include "resources/loader/asset_loader_lite.h"
#include "resources/loader/resource_loader.h"

namespace {
constexpr const char* kBundleListAsset = "nox/res/gameconfig_dir.asset";
constexpr const char* kListAsset = "nox/res/GameConfig/GameConfig.asset";
}  // namespace

void GameConfigInfo::LoaderGameConfigFromRes(const GameInfoConfig* asset) {
  if (asset) {
    GameInfoListToMap(asset);
    return;
  }
  std::shared_ptr<GameInfoConfig> loaded;
  if (ResourceLoaderConfig::EnabledABMode()) {
    AssetManager::AssetLoader_Runtime_Lite loader;
    loaded = loader.LoadClassify<GameInfoConfig>(kBundleListAsset);
  } else {
    AssetManager::AssetLoader_Editor_Lite loader;
    loaded = loader.LoadClassify<GameInfoConfig>(kListAsset);
  }
  GameInfoListToMap(loaded.get());
}

void GameConfigInfo::LoaderGameConfigFromAb() {
  GameInfoListToMap(ResourceLoader::LoadObj<GameInfoConfig>(kListAsset).get());
}
