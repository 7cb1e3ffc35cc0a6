// The scripts' view of the game-side facade.
#include <map>

#include "platform/lua/lua_bind.h"
#include "resources/loader/resource_loader.h"
#include "resources/lua/asset_type_name.h"
#include "resources/lua/resource_bindings.h"

namespace {

using engine::Asset;
using engine::Object;
using engine::lua::detail::Owned;

// Script listeners of the load event; one native listener forwards to them.
engine::Multicast<std::string>& ScriptLoadAssetEvent() {
  // StaticEvent receives this object by address and the native forwarder looks it up on each load,
  // so both must reach the same lasting instance.
  static engine::Multicast<std::string> event;
  return event;
}

// What the scripts make with these calls is theirs: the userdata owns it.
template <class T>
Owned<T> ToScript(std::unique_ptr<T> object) {
  // release() ends the native ownership, which leaves the userdata as the one owner. A null object
  // passes through as null.
  return Owned<T>{object.release()};
}

Asset* LoadTyped(const std::string& typeName, const std::string& assetName) {
  const engine::AssetType* type = nox::ScriptAssetType(typeName, "ResourceLoader.LoadObj");
  if (!type) return nullptr;
  // The shared_ptr is a temporary that ends with this statement. The raw pointer has no share in
  // the ownership, so the asset lives only while something else holds it.
  return ResourceLoader::LoadObj(*type, assetName).get();
}

// The asset name comes before the type here, the reverse of LoadTyped.
void LoadTypedAsync(const std::string& assetName, const std::string& typeName, std::function<void(Asset*)> callback) {
  const engine::AssetType* type = nox::ScriptAssetType(typeName, "ResourceLoader.LoadObjAsync");
  // An unknown type ends the call before any load starts; the callback does not run and the
  // warning is the only sign.
  if (!type) return;
  ResourceLoader::LoadObjAsync(assetName, *type, [callback = std::move(callback)](const std::shared_ptr<Asset>& a) {
    // `a` holds the asset while the callback runs. A null result is passed on as null, so the
    // script has to test its argument.
    if (callback) callback(a.get());
  });
}

// No list and an empty list are different answers: nullopt stands for an unknown type or for no
// result from LoadAllAssets, an empty vector for a result without entries.
std::optional<std::vector<Asset*>> LoadAll(const std::string& bundleName, const std::string& typeName) {
  const engine::AssetType* type = nox::ScriptAssetType(typeName, "ResourceLoader.LoadAllAssets");
  if (!type) return std::nullopt;
  auto all = ResourceLoader::LoadAllAssets(bundleName, *type);
  if (!all) return std::nullopt;
  std::vector<Asset*> list;
  for (const auto& a : *all) list.push_back(a.get());
  return list;
}

// Builds a snapshot on every read of the property, so changes a script makes to the table do not
// reach the cache.
std::map<std::string, engine::Sprite*> SpriteFrames() {
  std::map<std::string, engine::Sprite*> table;
  // The cache holds its sprites weakly. One that has been freed keeps its name in the map with a
  // null pointer, and lock() extends no lifetime beyond this statement.
  for (const auto& [name, sprite] : ResourceLoader::SpriteFramesCache()) table[name] = sprite.lock().get();
  return table;
}

// Copies the whole cache on each read, so a script that needs several entries does better to keep
// the table.
std::map<std::string, std::vector<std::string>> SpriteFrameNames() {
  std::map<std::string, std::vector<std::string>> table;
  for (const auto& [path, names] : ResourceLoader::SpriteFrameNamesCache()) table[path] = names;
  return table;
}

}  // namespace

void BindResourceLoaderClass() {
  // Belongs to the once-only registration: a second run would add a second forwarder, and script
  // listeners would hear each load twice.
  ResourceLoader::AddLoadAssetEvent([](const std::string& text) { ScriptLoadAssetEvent().Invoke(text); });

  using RL = ResourceLoader;
  // Overloads under one name differ in their arguments: LoadObj takes a path, a type name and a
  // name, or a path and a bool. A new overload needs a signature distinct from those already here.
  engine::lua::Bind<RL>("ResourceLoader")
      .StaticProperty("InGame", [] { return RL::InGame(); }, [](bool v) { RL::InGame(v); })
      .StaticEvent("LoadAssetEvent", &ScriptLoadAssetEvent())
      .Static("Init", &RL::Init)
      .Static("Destory", &RL::Destory)
      .Static("Update", &RL::Update)
      .Static("LoadObj", [](const std::string& path) { return RL::LoadObj(path).get(); })
      .Static("LoadObj", &LoadTyped)
      .Static("LoadObj", [](const std::string& path, bool instantiate) { return RL::LoadObj(path, instantiate); })
      .Static("LoadObjAsync",
              [](const std::string& path, std::function<void(Object*)> callback, bool instantiate) {
                RL::LoadObjAsync(path, std::move(callback), instantiate);
              })
      .Static("LoadObjAsync", &LoadTypedAsync)
      .Static("LoadObjAsync",
              [](const std::string& path, std::function<void(Object*)> callback) {
                // The form without the flag passes false explicitly, so leaving it out means no
                // instantiation.
                RL::LoadObjAsync(path, std::move(callback), false);
              })
      .Static("UnloadObj", &RL::UnloadObj)
      .Static("UnloadAll", &RL::UnloadAll)
      .Static("LoadAssetBundleAllAssets", &RL::LoadAssetBundleAllAssets)
      .Static("LoadAllAssets", &LoadAll)
      .Static("GetAssetAllBundleName", &RL::GetAssetAllBundleName)
      .Static("SetBundleUnloadFalse", &RL::SetBundleUnloadFalse)
      .Static("getLocAsset", &RL::getLocAsset)
      .StaticProperty("LoadingSceneScript", [] { return RL::LoadingSceneScript(); },
                      [](std::string v) { RL::LoadingSceneScript(std::move(v)); })
      .StaticProperty("willLoadingSceneName", [] { return RL::willLoadingSceneName(); },
                      [](std::string v) { RL::willLoadingSceneName(std::move(v)); })
      .StaticProperty("LoadingSceneState", [] { return RL::LoadingSceneState(); })
      .Static("LoadSceneAsync",
              [](const std::string& name, std::function<void()> callback) { RL::LoadSceneAsync(name, std::move(callback)); })
      .Static("LoadSceneAsync",
              [](const std::string& name, std::optional<std::vector<std::string>> preload,
                 std::function<void()> callback) { RL::LoadSceneAsync(name, std::move(preload), std::move(callback)); })
      .Static("LoadSceneAsyncWithoutLoading", &RL::LoadSceneAsyncWithoutLoading)
      .Static("LoadSceneAsyncFromLoading", &RL::LoadSceneAsyncFromLoading)
      .Static("UnloadLoadingScene", &RL::UnloadLoadingScene)
      .Static("AddSpriteFramesWithFile", &RL::AddSpriteFramesWithFile)
      .Static("RemoveSpriteFramesWithFile", &RL::RemoveSpriteFramesWithFile)
      .Static("RemoveAllSpriteFrames", &RL::RemoveAllSpriteFrames)
      .Static("GetSprite", [](const std::string& name) { return RL::GetSprite(name).get(); })
      .StaticProperty("SpriteFramesCache", &SpriteFrames)
      .StaticProperty("SpriteFrameNamesCache", &SpriteFrameNames)
      .Static("LoadTextureFromFile",
              [](const std::string& path, bool isAssetsPath) { return ToScript(RL::LoadTextureFromFile(path, isAssetsPath)); })
      .Static("CreateSpriteFormTexture",
              [](engine::Texture2D* texture) { return ToScript(RL::CreateSpriteFormTexture(texture)); })
      .Static("CreateSpriteFormTexture",
              [](engine::Texture2D* texture, int32_t x, int32_t y, int32_t w, int32_t h) {
                return ToScript(RL::CreateSpriteFormTexture(texture, x, y, w, h));
              })
      .Static("AwarmUpShader", &RL::AwarmUpShader);
}
