// The launcher-side resource facade while the update scripts run: no
// catalogue, no counting, objects straight from bundles.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/lua/lua_env.h"
#include "resources/loader/asset_loader_lite.h"

class ResourceLoader_Lite {
 public:
  // Makes the strategy and, when `env` is given, adds LoadLua to its module
  // loaders (the launcher environment it then serves).
  static void Init(engine::lua::LuaEnv* env = nullptr);
  // Removes LoadLua from the environment it serves, drops the strategy and
  // releases every bundle of the shared bundle loader, the game side's included.
  static void Destory();

  // The launcher environment's module loader; none without a strategy.
  static std::optional<std::string> LoadLua(std::string& fileName);
  // The environment that Init was given (null once it is gone).
  static engine::lua::LuaEnv* luaEnv();

  static AssetManager::AssetLoader_Lite* Loader();

  static void LoadScene(const std::string& sceneName, AssetManager::AssetLoader_Lite::SceneCallback callback) {
    if (Loader()) Loader()->LoadScene(sceneName, std::move(callback));
  }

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
