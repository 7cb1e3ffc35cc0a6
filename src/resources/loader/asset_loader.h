// The game-side loader strategies: resolve an asset path through the
// catalogue, count loads per lower-cased path and hand the object load to a
// strategy (bundles at run time, nothing in the editor form).
//
// Every counted load owes one bundle release. A queued asynchronous load takes
// its bundle reference only in its second frame; an unload that comes before
// that is settled against that load (it then takes no reference), so counts
// stay balanced whatever the order of loads and unloads.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets/asset.h"
#include "resources/bundle/async_result.h"
#include "resources/catalogue/asset_bundle_dependence.h"
#include "resources/catalogue/asset_bundle_map.h"

namespace AssetManager {

class AssetLoader {
 public:
  using Handle = std::shared_ptr<AsyncResult<engine::Asset>>;
  using FinishAction = AsyncResult<engine::Asset>::FinishAction;

  struct AssetCounter {
    std::string bundleName;
    std::string path;
    int32_t counter = 0;
    std::shared_ptr<AsyncResultBase> async;
    // Loads whose bundle reference is held and may be given back now.
    int32_t ready = 0;
    // Queued loads that have not yet taken theirs, oldest first.
    std::deque<std::shared_ptr<BundleTicket>> pending;
  };
  using Counters = nox::OrderedMap<std::shared_ptr<AssetCounter>>;

  virtual ~AssetLoader() = default;

  void InitData(AssetBundleMapPtr map, AssetBundleDependencePtr depend);
  AssetEntityPtr GetEntity(const std::string& path) const;
  const AssetBundleDependence::Names& GetDependencies(const std::string& bundleName) const;
  bool CheckAssetExist(const std::string& path) { return CheckAssetExist(GetEntity(path).get()); }

  std::shared_ptr<engine::Asset> LoadAsset(const std::string& path, const engine::AssetType& type);
  template <class T>
  std::shared_ptr<T> LoadAsset(const std::string& path) {
    return std::static_pointer_cast<T>(LoadAsset(path, T::StaticType()));
  }
  // The handle, or null from a strategy that loads nothing; `finishAction`
  // runs once with the asset or null when the load ends.
  Handle LoadAssetAsync(const std::string& path, const engine::AssetType& type, FinishAction finishAction);
  template <class T>
  Handle LoadAssetAsync(const std::string& path, std::function<void(const std::shared_ptr<T>&)> finishAction) {
    return LoadAssetAsync(path, T::StaticType(), [action = std::move(finishAction)](const auto& asset) {
      if (action) action(engine::AssetCast<T>(asset));
    });
  }

  void UnloadAsset(const std::string& path);
  void UnloadAssetAll();
  const Counters& AllAssets() const { return m_allAssets; }

  virtual void UnloadAssetBundle(const std::string& bundlePath) = 0;

  // The game environment's module search: the chunk of a dotted module name,
  // or none; the name left behind is the one the chunk is compiled under.
  virtual std::optional<std::string> LoadLua(std::string& fileName) = 0;
  virtual bool IsLuaFileExist(std::string& fileName) = 0;

 protected:
  virtual bool CheckAssetExist(const AssetEntity* entity) { return entity != nullptr; }
  virtual std::shared_ptr<engine::Asset> LoadClassify(const AssetEntity& entity, const engine::AssetType& type) = 0;
  virtual Handle LoadAsyncClassify(const AssetEntity& entity, const engine::AssetType& type,
                                   FinishAction finishAction) = 0;

 private:
  AssetCounter& Count(const std::string& lowered, const AssetEntity& entity);
  // Gives back one counted load's bundle reference, now or when its load takes it.
  void ReleaseOne(AssetCounter& counter);

  AssetBundleMapPtr assetMap;
  AssetBundleDependencePtr bundleDepend;
  Counters m_allAssets;
};

// Bundle mode: objects come from the shared bundle loader.
class AssetLoader_Runtime : public AssetLoader {
 public:
  void UnloadAssetBundle(const std::string& bundlePath) override;
  std::optional<std::string> LoadLua(std::string& fileName) override;
  bool IsLuaFileExist(std::string& fileName) override;
  std::optional<std::string> LoadLuaFromCache(const std::string& fileName);
  std::optional<std::string> LoadLuaFromFile(const std::string& fileName);

 protected:
  std::shared_ptr<engine::Asset> LoadClassify(const AssetEntity& entity, const engine::AssetType& type) override;
  Handle LoadAsyncClassify(const AssetEntity& entity, const engine::AssetType& type, FinishAction action) override;
};

// Loose-file (editor) form: counts like the runtime form and loads nothing.
class AssetLoader_Editor : public AssetLoader {
 public:
  void UnloadAssetBundle(const std::string&) override {}
  std::optional<std::string> LoadLua(std::string& fileName) override;
  bool IsLuaFileExist(std::string& fileName) override;

 protected:
  std::shared_ptr<engine::Asset> LoadClassify(const AssetEntity&, const engine::AssetType&) override { return nullptr; }
  Handle LoadAsyncClassify(const AssetEntity&, const engine::AssetType&, FinishAction) override { return nullptr; }
};

}  // namespace AssetManager
