/*
 * Registers a search function with the scene manager for the life of a BundleSceneSource and
 * removes it by the id it was given. The search walks the loaded bundles and returns the first
 * scene whose bare name matches, so folders do not tell two scenes apart.
 */
#include "resources/scene/bundle_scene_source.h"

#include <string>

#include "platform/scene/scene_asset.h"
#include "platform/scene/scene_manager.h"
#include "resources/bundle/asset_bundle_loader.h"

namespace AssetManager {
namespace {

// "Assets/Res/Scenes/Main.scene" and "Main" both look for the scene asset "Main".
std::string SceneAssetName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The size test keeps a name that is only ".scene" from becoming empty.
  if (name.size() > 6 && name.ends_with(".scene")) name.remove_suffix(6);
  return std::string(name);
}

std::shared_ptr<engine::SceneAsset> FindInOpenBundles(std::string_view path) {
  const std::string name = SceneAssetName(path);
  for (const auto& [bundleName, record] : AssetBundleLoader::Instance()->GetLoadedAssetBundles()) {
    // A listed record may have no valid bundle, so this comes before GetAb.
    if (!record->ABValid()) continue;
    if (auto scene = record->GetAb()->LoadAsset<engine::SceneAsset>(name)) return scene;
  }
  return nullptr;
}

}  // namespace

BundleSceneSource::BundleSceneSource() : id_(engine::SceneManager::AddSceneSource(&FindInOpenBundles)) {}
BundleSceneSource::~BundleSceneSource() { engine::SceneManager::RemoveSceneSource(id_); }

}  // namespace AssetManager
