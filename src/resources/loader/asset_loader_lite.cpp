#include "resources/loader/asset_loader_lite.h"

#include "platform/console/console.h"
#include "resources/bundle/asset_bundle_loader.h"
#include "resources/catalogue/lower_case.h"
#include "resources/loader/resource_loader.h"

namespace AssetManager {

std::string AssetLoader_Runtime_Lite::DeriveBundleName(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return "";
  return nox::ToLowerAscii(path.substr(0, dot)) + ".bundle";
}

std::shared_ptr<engine::Asset> AssetLoader_Runtime_Lite::LoadClassifyPath(const std::string& path,
                                                                          const engine::AssetType& type) {
  std::string bundle = DeriveBundleName(path);
  // The game catalogue, once read, knows better; a path it lacks keeps the derived name.
  if (auto map = ResourceLoader::GetResMap())
    if (auto entity = map->GetEntity(path)) bundle = entity->AssetBundleName();
  if (bundle.empty()) {
    engine::Console::Warning("AssetLoader_Runtime_Lite: '" + path + "' has no ending to name its bundle by");
    return nullptr;
  }
  const auto* objects = AssetBundleLoader::Instance()->LoadAllAsset(bundle);
  if (!objects) return nullptr;
  for (const auto& [name, object] : *objects)
    if (object && object->Is(type)) return object;
  return nullptr;
}

std::shared_ptr<engine::Asset> AssetLoader_Runtime_Lite::LoadClassify(const std::string& bundleName,
                                                                      const engine::AssetType&) {
  const auto* objects = AssetBundleLoader::Instance()->LoadAllAsset(bundleName);
  if (!objects || objects->empty()) return nullptr;
  return objects->begin()->second;
}

void AssetLoader_Runtime_Lite::UnloadAssetBundle(const std::string& bundlePath) {
  AssetBundleLoader::Instance()->UnloadAssetBundle(bundlePath, true);
}

}  // namespace AssetManager
