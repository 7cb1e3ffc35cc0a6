// The launcher-side resource facade while the update scripts run: no
// catalogue, no counting, objects straight from bundles.
#pragma once

#include <memory>
#include <string>

#include "resources/loader/asset_loader_lite.h"

class ResourceLoader_Lite {
 public:
  static void Init();
  // Drops the strategy and releases every bundle of the shared bundle loader,
  // the game side's included.
  static void Destory();

  static AssetManager::AssetLoader_Lite* Loader();

  template <class T>
  static std::shared_ptr<T> LoadObj(const std::string& assetName) {
    return Loader() ? Loader()->LoadClassify<T>(assetName) : nullptr;
  }
  static std::shared_ptr<engine::Asset> LoadObj(const std::string& assetName) {
    return LoadObj<engine::Asset>(assetName);
  }
  static std::shared_ptr<engine::Asset> LoadObj(const engine::AssetType& type, const std::string& assetName) {
    return Loader() ? Loader()->LoadClassify(assetName, type) : nullptr;
  }
};
