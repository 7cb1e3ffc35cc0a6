#include "resources/loader/resource_loader_lite.h"

#include "resources/bundle/asset_bundle_loader.h"
#include "resources/config/resource_loader_config.h"

namespace {

std::unique_ptr<AssetManager::AssetLoader_Lite>& Strategy() {
  static std::unique_ptr<AssetManager::AssetLoader_Lite> loader;
  return loader;
}

}  // namespace

void ResourceLoader_Lite::Init() {
  if (ResourceLoaderConfig::EnabledABMode()) Strategy() = std::make_unique<AssetManager::AssetLoader_Runtime_Lite>();
  else Strategy() = std::make_unique<AssetManager::AssetLoader_Editor_Lite>();
}

void ResourceLoader_Lite::Destory() {
  Strategy() = nullptr;
  AssetManager::AssetBundleLoader::Instance()->Release(true);
}

AssetManager::AssetLoader_Lite* ResourceLoader_Lite::Loader() { return Strategy().get(); }
