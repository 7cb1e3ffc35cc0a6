/*
 * Keeps one process-wide loader state and routes asset requests through the strategy that Init
 * chooses by bundle mode. A load first raises the load event, then goes to the strategy, which
 * counts it until UnloadObj or UnloadAll gives it back. Whole-bundle loads go directly to the
 * bundle loader and bypass those counts. Init reads the catalogue through getLocAsset, which needs
 * no strategy and so works before one exists. Destory undoes Init, and requests made without a
 * strategy load nothing.
 */
#include "resources/loader/resource_loader.h"

#include <filesystem>

#include "core/config/env_helper.h"

#include "platform/app/safe_relative_path.h"
#include "platform/assets/asset_instance.h"
#include "platform/console/console.h"
#include "resources/bundle/asset_bundle_loader.h"
#include "resources/catalogue/catalogue_files.h"
#include "resources/config/resource_loader_config.h"
#include "resources/config/shipped_read.h"
#include "resources/loader/text_event.h"

namespace {

// Loader is null before Init and after Destory. The two catalogue pointers are shared with the
// strategy, and ResDepend also with the bundle loader, so changing a table's contents shows in all
// of them.
struct LoaderState {
  bool InGame = false;
  std::unique_ptr<AssetManager::AssetLoader> Loader;
  AssetManager::AssetBundleMapPtr ResMap;
  AssetManager::AssetBundleDependencePtr ResDepend;
};

LoaderState& S() {
  static LoaderState state;
  return state;
}

// Kept apart from LoaderState: handlers stay registered through Init and Destory until they are
// removed by id.
nox::TextEvent& LoadAssetEvent() {
  static nox::TextEvent event;
  return event;
}

// The catalogue files live in the current game's folder of the source folders.
std::optional<engine::Bytes> ReadGameFile(const char* file, std::string& what) {
  // For a game named "demo" and a file "x" this builds "/demo/x", with the leading slash that
  // getLocAsset strips. The caller gets the path in what even if the read fails.
  std::string path = "/";
  path.append(EnvHelper::GetGameName()).append("/").append(file);
  what = path;
  return ResourceLoader::getLocAsset(path);
}

}  // namespace

bool ResourceLoader::InGame() { return S().InGame; }
void ResourceLoader::InGame(bool value) { S().InGame = value; }

int ResourceLoader::AddLoadAssetEvent(std::function<void(const std::string&)> handler) {
  return LoadAssetEvent().Add(std::move(handler));
}
void ResourceLoader::RemoveLoadAssetEvent(int id) { LoadAssetEvent().Remove(id); }
void ResourceLoader::RaiseLoadAssetEvent(const std::string& text) { LoadAssetEvent().Raise(text); }

// The old strategy gives back its counts before ResDepend is replaced, so its bundles are released
// under the dependency table they were loaded with. A catalogue file that cannot be read leaves a
// null table, and Init still completes.
void ResourceLoader::Init() {
  LoaderState& s = S();
  // Counts of an earlier strategy would otherwise hold their bundles for good.
  if (s.Loader) s.Loader->UnloadAssetAll();
  std::unique_ptr<AssetManager::AssetLoader> strategy;
  if (ResourceLoaderConfig::EnabledABMode()) {
    s.ResMap = GetAssetBundleMapInfo();
    s.ResDepend = GetAssetBundleDependenceInfo();
    strategy = std::make_unique<AssetManager::AssetLoader_Runtime>();
  } else {
    // Without a map GetEntity returns null, so the editor strategy's loads end as unknown paths.
    s.ResMap = nullptr;
    s.ResDepend = nullptr;
    strategy = std::make_unique<AssetManager::AssetLoader_Editor>();
  }
  s.Loader = std::move(strategy);
  AssetManager::AssetBundleLoader::Instance()->ResDepend = s.ResDepend;
  s.Loader->InitData(s.ResMap, s.ResDepend);
}

// Goes from users to owners: the strategy returns its counts and the sprite frames go while the
// bundle loader still has its bundles, then the loader itself is released. The tables are cleared
// as well as dropped, because other holders of the shared pointers would otherwise keep the old
// entries.
void ResourceLoader::Destory() {
  LoaderState& s = S();
  if (s.Loader) {
    s.Loader->UnloadAssetAll();
    s.Loader = nullptr;
  }
  RemoveAllSpriteFrames();
  AssetManager::AssetBundleLoader::Instance()->Release(true);
  if (s.ResMap) s.ResMap->AssetNameDict().Clear();
  s.ResMap = nullptr;
  if (s.ResDepend) s.ResDepend->BunldeDepends().Clear();
  s.ResDepend = nullptr;
}

void ResourceLoader::Update() { AssetManager::AssetBundleLoader::Instance()->Update(); }

// A borrowed pointer: the next Init or Destory destroys the strategy behind it, so it should not
// be stored.
AssetManager::AssetLoader* ResourceLoader::AssetLoader() { return S().Loader.get(); }
AssetManager::AssetBundleMapPtr ResourceLoader::GetResMap() { return S().ResMap; }
AssetManager::AssetBundleDependencePtr ResourceLoader::GetResDepend() { return S().ResDepend; }

std::shared_ptr<engine::Asset> ResourceLoader::LoadObj(const std::string& assetName) {
  return LoadObj(engine::Asset::StaticType(), assetName);
}

std::shared_ptr<engine::Asset> ResourceLoader::LoadObj(const engine::AssetType& type, const std::string& assetName) {
  LoadAssetEvent().Raise(assetName);
  return S().Loader ? S().Loader->LoadAsset(assetName, type) : nullptr;
}

void ResourceLoader::LoadObjAsync(const std::string& assetName, const engine::AssetType& type,
                                  ObjectCallback callback) {
  LoadAssetEvent().Raise(assetName);
  // Without a strategy the callback is never called, although the event has already been raised.
  if (!S().Loader) return;
  S().Loader->LoadAssetAsync(assetName, type, [callback = std::move(callback)](const auto& asset) {
    if (callback) callback(asset);
  });
}

void ResourceLoader::LoadObjAsync(const std::string& assetName, ObjectCallback callback) {
  LoadObjAsync(assetName, engine::Asset::StaticType(), std::move(callback));
}

engine::Object* ResourceLoader::LoadObj(const std::string& assetName, bool instantiate) {
  LoadAssetEvent().Raise(assetName);
  std::shared_ptr<engine::Asset> asset =
      S().Loader ? S().Loader->LoadAsset(assetName, engine::Asset::StaticType()) : nullptr;
  if (!asset) {
    engine::Console::Error("load obj null :" + assetName);
    return nullptr;
  }
  // The plain asset pointer carries no ownership: the local shared pointer ends here, so it is
  // valid only while something else holds the asset. Either way the load was counted and needs one
  // UnloadObj.
  return instantiate ? engine::InstantiateAsset(*asset) : asset.get();
}

void ResourceLoader::LoadObjAsync(const std::string& assetName, InstanceCallback callback, bool instantiate) {
  LoadAssetEvent().Raise(assetName);
  if (!S().Loader) return;
  S().Loader->LoadAssetAsync(assetName, engine::Asset::StaticType(),
                             [callback = std::move(callback), instantiate](const std::shared_ptr<engine::Asset>& asset) {
                               if (!callback) return;
                               // A failed load still reaches the callback, as a null pointer,
                               // whether or not an instance was asked for.
                               if (instantiate && asset) callback(engine::InstantiateAsset(*asset));
                               else callback(asset.get());
                             });
}

void ResourceLoader::UnloadObj(const std::string& assetName) {
  if (S().Loader) S().Loader->UnloadAsset(assetName);
}

void ResourceLoader::UnloadAll() {
  if (S().Loader) S().Loader->UnloadAssetAll();
}

// The strategy does not count this, so UnloadObj and UnloadAll will not give it back.
void ResourceLoader::LoadAssetBundleAllAssets(const std::string& bundleName) {
  if (ResourceLoaderConfig::EnabledABMode()) AssetManager::AssetBundleLoader::Instance()->LoadAllAsset(bundleName);
}

std::optional<std::vector<std::shared_ptr<engine::Asset>>> ResourceLoader::LoadAllAssets(
    const std::string& bundleName, const engine::AssetType& type) {
  if (!ResourceLoaderConfig::EnabledABMode()) return std::nullopt;
  std::vector<std::shared_ptr<engine::Asset>> list;
  const auto* objects = AssetManager::AssetBundleLoader::Instance()->LoadAllAsset(bundleName);
  if (!objects) return list;
  for (const auto& [name, object] : *objects)
    if (object && object->Is(type)) list.push_back(object);
  return list;
}

// Lists the asset's own bundle first, then the names the dependency table holds for it; their own
// dependencies are not looked up here. The list is empty for an unknown path.
std::vector<std::string> ResourceLoader::GetAssetAllBundleName(const std::string& assetName) {
  std::vector<std::string> names;
  if (!S().Loader) return names;
  auto entity = S().Loader->GetEntity(assetName);
  if (!entity) return names;
  names.push_back(entity->AssetBundleName());
  for (const auto& dep : S().Loader->GetDependencies(entity->AssetBundleName())) names.push_back(dep);
  return names;
}

void ResourceLoader::SetBundleUnloadFalse(const std::string& assetName) {
  for (const auto& name : GetAssetAllBundleName(assetName))
    AssetManager::AssetBundleLoader::Instance()->SetBundleUnloadFalse(name);
}

std::optional<std::string> ResourceLoader::LoadLua(std::string& fileName) {
  return S().Loader ? S().Loader->LoadLua(fileName) : std::nullopt;
}

bool ResourceLoader::IsLuaFileExist(std::string& fileName) {
  return S().Loader && S().Loader->IsLuaFileExist(fileName);
}

std::optional<engine::Bytes> ResourceLoader::getLocAsset(const std::string& assetPath) {
  // The path is "/" + a path below both source folders.
  const std::string_view below = assetPath.starts_with('/') ? std::string_view(assetPath).substr(1) : assetPath;
  const auto relative = engine::SafeRelativePath(below);
  // An empty remainder, as from "/" alone, is refused too, since it would name the source folder
  // itself.
  if (!relative || relative->empty()) {
    engine::Console::Error("[ResourceLoader:getLocAsset] refused '" + assetPath + "': it leaves the resource folders");
    return std::nullopt;
  }
  const std::string local = ResourceLoaderConfig::LocalSrcPath() + "/" + *relative;
  const std::string url = ResourceLoaderConfig::StreamingSrcPath() + "/" + *relative;
  const std::string warning = "[ResourceLoader:getLocAsset] can't find " + assetPath + ", load " + url + " error!!!";
  std::optional<engine::Bytes> bytes;
  std::error_code ec;
  // With the error code this overload does not throw; a failed query counts as no local file and
  // leads to the shipped copy.
  if (std::filesystem::is_regular_file(local, ec)) {
    bytes = nox::ReadWholeFile(local);
  } else {
    nox::ShippedBytes read = nox::ReadShippedBytes(url);
    // A shipped read that brings no bytes is tried once more; the error checked below is that of
    // the last attempt.
    if (!read.bytes) {
      engine::Console::Error("资源加载失败二次加载:" + url);
      read = nox::ReadShippedBytes(url);
    }
    if (!read.error.empty()) {
      engine::Console::Warning(warning);
      return std::nullopt;
    }
    bytes = std::move(read.bytes);
  }
  // Reached with nothing when the local file exists but could not be read; the shipped copy is not
  // tried in that case.
  if (!bytes) {
    engine::Console::Warning(warning);
    return std::nullopt;
  }
  // A local file of 0 bytes does not count as found, so the shipped path is read in its place. If
  // that is empty too, the caller gets an empty buffer rather than none.
  if (bytes->empty()) {
    bytes = nox::ReadWholeFile(url);
    if (!bytes) engine::Console::Warning(warning);
  }
  return bytes;
}

// Null when the file cannot be read; Init then gives the strategy no map, and each load logs a
// warning.
AssetManager::AssetBundleMapPtr ResourceLoader::GetAssetBundleMapInfo() {
  std::string what;
  auto bytes = ReadGameFile(nox::kAssetMapFileName, what);
  return bytes ? nox::DecodeMapFile(*bytes, what) : nullptr;
}

AssetManager::AssetBundleDependencePtr ResourceLoader::GetAssetBundleDependenceInfo() {
  std::string what;
  auto bytes = ReadGameFile(nox::kBundleDependFileName, what);
  return bytes ? nox::DecodeDependFile(*bytes, what) : nullptr;
}
