// The launcher-side loader strategies: objects straight from bundles, no
// catalogue needed and nothing counted. The references they take on bundles
// stay until the bundle loader is released as a whole.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets/asset.h"

namespace AssetManager {

class AssetLoader_Lite {
 public:
  using SceneCallback = std::function<void()>;

  virtual ~AssetLoader_Lite() = default;

  // The first T of the bundle that the asset path names.
  template <class T>
  std::shared_ptr<T> LoadClassify(const std::string& path) {
    return std::static_pointer_cast<T>(LoadClassifyPath(path, T::StaticType()));
  }
  // The first object of the bundle of that name, whatever its type.
  virtual std::shared_ptr<engine::Asset> LoadClassify(const std::string& bundleName, const engine::AssetType& type) = 0;
  // Loads the scene (replacing the open ones) and calls back 0.001 s later on the frame timer.
  virtual void LoadScene(const std::string& sceneName, SceneCallback callback) = 0;
  virtual void UnloadAssetBundle(const std::string& bundlePath) = 0;
  // The launcher environment's module search (as the game side's).
  virtual std::optional<std::string> LoadLua(std::string& fileName) = 0;

 protected:
  virtual std::shared_ptr<engine::Asset> LoadClassifyPath(const std::string& path, const engine::AssetType& type) = 0;
  static void CallBackShortly(SceneCallback callback);
};

class AssetLoader_Runtime_Lite : public AssetLoader_Lite {
 public:
  std::shared_ptr<engine::Asset> LoadClassify(const std::string& bundleName, const engine::AssetType& type) override;
  using AssetLoader_Lite::LoadClassify;
  // The bundle named after the scene (see DeriveBundleName), then the scene
  // "Assets/Res/" + sceneName. A name without "." names no bundle: nothing is
  // loaded and nobody is called back (logged).
  void LoadScene(const std::string& sceneName, SceneCallback callback) override;
  void UnloadAssetBundle(const std::string& bundlePath) override;
  std::optional<std::string> LoadLua(std::string& fileName) override;
  std::optional<std::string> LoadLuaFromCache(const std::string& fileName);
  std::optional<std::string> LoadLuaFromFile(const std::string& fileName);

  // The path before its last ".", lower-cased, + ".bundle"; "" for a path without ".".
  static std::string DeriveBundleName(const std::string& path);

 protected:
  std::shared_ptr<engine::Asset> LoadClassifyPath(const std::string& path, const engine::AssetType& type) override;
};

class AssetLoader_Editor_Lite : public AssetLoader_Lite {
 public:
  std::shared_ptr<engine::Asset> LoadClassify(const std::string&, const engine::AssetType&) override { return nullptr; }
  using AssetLoader_Lite::LoadClassify;
  // Loads nothing; only calls back.
  void LoadScene(const std::string&, SceneCallback callback) override { CallBackShortly(std::move(callback)); }
  void UnloadAssetBundle(const std::string&) override {}
  std::optional<std::string> LoadLua(std::string& fileName) override;

 protected:
  std::shared_ptr<engine::Asset> LoadClassifyPath(const std::string&, const engine::AssetType&) override {
    return nullptr;
  }
};

}  // namespace AssetManager
