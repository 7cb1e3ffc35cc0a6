// The game-side resource facade: reads the asset catalogue, owns the
// game-side loader strategy, loads and unloads assets by catalogue path with
// reference counting, and reads single resource files from the writable
// folder or else the shipped copy. Static members only; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/codec/bytes.h"
#include "resources/catalogue/asset_bundle_dependence.h"
#include "resources/catalogue/asset_bundle_map.h"
#include "resources/loader/asset_loader.h"

class ResourceLoader {
 public:
  using ObjectCallback = std::function<void(const std::shared_ptr<engine::Asset>&)>;

  // While set, the bundle loader ignores every bundle unload.
  static bool InGame();
  static void InGame(bool value);

  // Raised with the requested path or name before each load.
  static int AddLoadAssetEvent(std::function<void(const std::string&)> handler);
  static void RemoveLoadAssetEvent(int id);

  // Reads the catalogue (bundle mode) and makes the strategy. A second call
  // first gives back everything the first strategy counted.
  static void Init();
  static void Destory();
  static void Update();

  static AssetManager::AssetLoader* AssetLoader();
  static AssetManager::AssetBundleMapPtr GetResMap();
  static AssetManager::AssetBundleDependencePtr GetResDepend();

  template <class T>
  static std::shared_ptr<T> LoadObj(const std::string& assetName) {
    return std::static_pointer_cast<T>(LoadObj(T::StaticType(), assetName));
  }
  static std::shared_ptr<engine::Asset> LoadObj(const std::string& assetName);
  static std::shared_ptr<engine::Asset> LoadObj(const engine::AssetType& type, const std::string& assetName);
  static void LoadObjAsync(const std::string& assetName, const engine::AssetType& type, ObjectCallback callback);
  static void LoadObjAsync(const std::string& assetName, ObjectCallback callback);
  static void UnloadObj(const std::string& assetName);
  static void UnloadAll();

  static void LoadAssetBundleAllAssets(const std::string& bundleName);
  // None outside bundle mode; else the bundle's objects that are of `type`
  // (or derived), empty when the bundle cannot be loaded.
  static std::optional<std::vector<std::shared_ptr<engine::Asset>>> LoadAllAssets(const std::string& bundleName,
                                                                                  const engine::AssetType& type);
  static std::vector<std::string> GetAssetAllBundleName(const std::string& assetName);
  static void SetBundleUnloadFalse(const std::string& assetName);

  // One resource file ("/" + path below the source folders) from the writable
  // folder, else the shipped copy; none (logged) when neither has it.
  static std::optional<engine::Bytes> getLocAsset(const std::string& assetPath);
  static AssetManager::AssetBundleMapPtr GetAssetBundleMapInfo();
  static AssetManager::AssetBundleDependencePtr GetAssetBundleDependenceInfo();
  static AssetManager::AssetBundleMapPtr GenerateAssetBundleMapInfo() { return nullptr; }
  static AssetManager::AssetBundleDependencePtr GenerateAssetBundleDependenceInfo() { return nullptr; }

  // The game environment's module loader (the strategy's search); none
  // without a strategy. The name left behind is the chunk's name.
  static std::optional<std::string> LoadLua(std::string& fileName);
  static bool IsLuaFileExist(std::string& fileName);

  static const std::string& LoadingSceneScript();
  static void LoadingSceneScript(std::string value);
  static const std::string& willLoadingSceneName();
  static void willLoadingSceneName(std::string value);
};
