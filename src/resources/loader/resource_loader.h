// The game-side resource facade: reads the asset catalogue, owns the
// game-side loader strategy, loads and unloads assets by catalogue path with
// reference counting, and reads single resource files from the writable
// folder or else the shipped copy. It also switches scenes (scene/) and keeps
// the sprite frames, textures and shader warm-up helpers (sprite/). Static
// members only; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/assets/sprite.h"
#include "platform/assets/texture2d.h"
#include "platform/codec/bytes.h"
#include "platform/engine/routine.h"
#include "resources/catalogue/asset_bundle_dependence.h"
#include "resources/catalogue/asset_bundle_map.h"
#include "resources/catalogue/ordered_map.h"
#include "resources/loader/asset_loader.h"

namespace engine::lua {
class LuaEnv;
}

class ResourceLoader {
 public:
  using ObjectCallback = std::function<void(const std::shared_ptr<engine::Asset>&)>;
  using InstanceCallback = std::function<void(engine::Object*)>;
  using SceneCallback = std::function<void()>;
  using ProgressCallback = std::function<void(float)>;
  using PathList = std::optional<std::vector<std::string>>;
  // Sprites by sprite name; the bundle loader's cache owns them.
  using SpriteTable = nox::OrderedMap<std::weak_ptr<engine::Sprite>>;
  using SpriteNameTable = nox::OrderedMap<std::vector<std::string>>;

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
  // The asset, or a new instance of it (a template's new object tree) when
  // `instantiate`; a path that loads nothing logs "load obj null :" + path.
  static engine::Object* LoadObj(const std::string& assetName, bool instantiate);
  static void LoadObjAsync(const std::string& assetName, InstanceCallback callback, bool instantiate);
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
  // --- scene switching (scene/resource_loader_scene.cpp) ---
  // Through the built-in empty scene, whose loading-screen module starts the real load.
  static void LoadSceneAsync(const std::string& sceneName, PathList preload, SceneCallback callback);
  static void LoadSceneAsync(const std::string& sceneName, SceneCallback callback);
  static void LoadSceneAsyncWithoutLoading(const std::string& sceneName, SceneCallback callback,
                                           ProgressCallback progress);
  // Called by the loading-screen module: only this ends the wait of a switch.
  static void LoadSceneAsyncFromLoading(ProgressCallback progress);
  static void UnloadLoadingScene();
  static void MarkWillUnloadLoadingScene();

  static const std::string& LoadingSceneScript();
  static void LoadingSceneScript(std::string value);
  static const std::string& willLoadingSceneName();
  static void willLoadingSceneName(std::string value);
  static bool LoadingSceneState();
  static const std::string& willLoading();
  static const PathList& willPreload();
  static const PathList& preload_Loaded();

  // The game Lua environment that runs the loading-screen module; the
  // scripting host installs the provider when it makes that environment.
  using LuaEnvProvider = std::function<engine::lua::LuaEnv*()>;
  static void SetGameLuaEnvProvider(LuaEnvProvider provider);

  // --- sprite frames, textures, shader warm-up (sprite/) ---
  static bool AddSpriteFramesWithFile(const std::string& path);
  static bool RemoveSpriteFramesWithFile(const std::string& path);
  static void RemoveAllSpriteFrames();
  static std::shared_ptr<engine::Sprite> GetSprite(const std::string& name);
  static const SpriteTable& SpriteFramesCache();
  static const SpriteNameTable& SpriteFrameNamesCache();
  static int32_t SpriteFrameNamesNum(const std::string& path);

  // The caller owns what these make; null (logged) on failure.
  static std::unique_ptr<engine::Texture2D> LoadTextureFromFile(const std::string& path, bool isAssetsPath);
  static std::unique_ptr<engine::Sprite> CreateSpriteFormTexture(engine::Texture2D* texture);
  static std::unique_ptr<engine::Sprite> CreateSpriteFormTexture(engine::Texture2D* texture, int32_t x, int32_t y,
                                                                 int32_t width, int32_t height);
  static void AwarmUpShader();

 private:
  static void RaiseLoadAssetEvent(const std::string& text);
  static void ReleasePreloads(const std::string& sceneName);
  static engine::Routine WaitForLoadingScene(SceneCallback callback);
  static engine::Routine WaitLoadSceneAsyncWithoutLoading(SceneCallback callback, ProgressCallback progress);
  static engine::Routine ItorLoadSceneAsyncFromLoading(ProgressCallback progress);
  static std::optional<std::vector<std::shared_ptr<engine::Asset>>> LoadAllAssetsInternal(
      const std::string& path, const engine::AssetType& type);
};
