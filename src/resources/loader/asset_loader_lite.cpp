/*
 * Loads objects and scenes straight from bundles whose names are derived from the path.
 * LoadClassifyPath lets the game catalogue override the derived name and picks an object by type,
 * while LoadScene relies on the derived name alone and reports back through a short timer.
 */
#include "resources/loader/asset_loader_lite.h"

#include "core/timer/timer.h"
#include "platform/console/console.h"
#include "platform/scene/scene_manager.h"
#include "resources/bundle/asset_bundle_loader.h"
#include "resources/catalogue/lower_case.h"
#include "resources/config/resource_loader_config.h"
#include "resources/loader/resource_loader.h"
#include "resources/scene/bundle_scene_source.h"

namespace AssetManager {

// Cuts at the last dot wherever it stands: "UI/Main.prefab" gives "ui/main.bundle", and
// "v1.2/hero" gives "v1.bundle".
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
  // Tested only after the catalogue lookup, because an entry can supply the bundle for a path
  // without a dot.
  if (bundle.empty()) {
    engine::Console::Warning("AssetLoader_Runtime_Lite: '" + path + "' has no ending to name its bundle by");
    return nullptr;
  }
  const auto* objects = AssetBundleLoader::Instance()->LoadAllAsset(bundle);
  if (!objects) return nullptr;
  // The type test is what makes the static cast in the LoadClassify template valid; the first
  // match in table order wins.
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

void AssetLoader_Lite::CallBackShortly(SceneCallback callback) {
  Timer::DelayDo(0.001f, [callback = std::move(callback)](const std::any&) {
    if (callback) callback();
  });
}

void AssetLoader_Runtime_Lite::LoadScene(const std::string& sceneName, SceneCallback callback) {
  const std::string bundle = DeriveBundleName(sceneName);
  if (bundle.empty()) {
    engine::Console::Warning("AssetLoader_Runtime_Lite: scene '" + sceneName +
                             "' has no ending to name its bundle by; nothing is loaded");
    return;
  }
  // The bundle is loaded before the scene that comes from it. For "Scenes/Login.unity" it is
  // "scenes/login.bundle", while the scene path keeps its letter case.
  AssetBundleLoader::Instance()->LoadAssetBundle(bundle);
  {
    // Lives just for the LoadScene call; the braces end it before the callback is scheduled.
    BundleSceneSource source;
    engine::SceneManager::LoadScene(std::string(ResourceLoaderConfig::resPath) + sceneName,
                                    engine::LoadSceneMode::Single);
  }
  CallBackShortly(std::move(callback));
}

void AssetLoader_Runtime_Lite::UnloadAssetBundle(const std::string& bundlePath) {
  AssetBundleLoader::Instance()->UnloadAssetBundle(bundlePath, true);
}

}  // namespace AssetManager
