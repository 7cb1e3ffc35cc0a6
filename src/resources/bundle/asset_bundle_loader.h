// The one owner of every open bundle, shared by both resource facades. It
// opens a bundle's dependencies before it, counts references per bundle name,
// caches the objects taken from each bundle and closes a bundle when its
// count falls to zero. Asynchronous loads run as routines on its worker
// driver, one step per frame.
//
// A loop in the dependence table is refused where the descent meets a bundle
// already on it (logged), so loads and unloads always end.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/singleton/singleton.h"
#include "resources/bundle/async_result.h"
#include "resources/bundle/loaded_asset_bundle.h"
#include "resources/catalogue/asset_bundle_dependence.h"
#include "resources/worker/worker_driver.h"

namespace AssetManager {

class AssetBundleLoader : public Singleton<AssetBundleLoader> {
 public:
  using Table = nox::OrderedMap<std::shared_ptr<LoadedAssetBundle>>;
  using Names = AssetBundleDependence::Names;
  using EventHandler = std::function<void(const std::string&)>;
  template <class T>
  using FinishAction = typename AsyncResult<T>::FinishAction;

  // Raised with the bundle name at the start of every bundle load; adding and
  // removing handlers is safe from any thread.
  static int AddLoadAssetBundleEvent(EventHandler handler);
  static void RemoveLoadAssetBundleEvent(int id);

  void Init(AssetBundleDependencePtr depend) { ResDepend = std::move(depend); }

  // Opens (or references again) the bundle and its dependencies; one more
  // reference on success, null when the bundle cannot be opened (the
  // references just taken on its dependencies are given back).
  std::shared_ptr<LoadedAssetBundle> LoadAssetBundle(const std::string& name);
  // Loads the bundle in its second step; the caller steps it.
  StepRoutinePtr LoadAssetBundleAsync(const std::string& name);
  // The bundle's object cache filled with all its assets, or null.
  const LoadedAssetBundle::ObjectMap* LoadAllAsset(const std::string& name);

  std::shared_ptr<engine::Asset> LoadAsset(const std::string& bundleName, const std::string& assetName,
                                           const engine::AssetType& type);
  template <class T>
  std::shared_ptr<T> LoadAsset(const std::string& bundleName, const std::string& assetName) {
    return std::static_pointer_cast<T>(LoadAssetAs(bundleName, assetName, T::StaticType(), false));
  }
  std::shared_ptr<AsyncResult<engine::Asset>> LoadAssetAsync(const std::string& bundleName,
                                                             const std::string& assetName,
                                                             const engine::AssetType& type,
                                                             FinishAction<engine::Asset> finishAction);
  template <class T>
  std::shared_ptr<AsyncResult<T>> LoadAssetAsync(const std::string& bundleName, const std::string& assetName,
                                                 FinishAction<T> finishAction);

  // One reference less, after one less on each dependency; `release` says
  // whether the objects die with the bundle when it closes. Ignored in game.
  void UnloadAssetBundle(const std::string& name, bool release);
  void SetBundleUnloadFalse(const std::string& name);
  // Closes every bundle, empties the table and drops all queued routines.
  void Release(bool bUnloadTrue);

  void Update() { workers_.Update(); }
  void StartWorker(StepRoutinePtr routine) { workers_.Add(std::move(routine)); }
  std::size_t PendingWorkers() const { return workers_.Count(); }

  const Names& GetDependencies(const std::string& name) const;
  std::shared_ptr<LoadedAssetBundle> GetAssetBundleLoader(const std::string& name) const;
  const Table& GetLoadedAssetBundles() const { return m_LoadedAssetBundles; }
  // Opens the bundle file from the writable folder, else the shipped copy.
  std::shared_ptr<engine::AssetBundle> GetAB(const std::string& name) const;
  float GetProgress(const std::string& name) const;

  AssetBundleDependencePtr ResDepend;

 private:
  friend class Singleton<AssetBundleLoader>;
  AssetBundleLoader() = default;

  std::shared_ptr<engine::Asset> LoadAssetAs(const std::string& bundleName, const std::string& assetName,
                                             const engine::AssetType& type, bool warnEmpty);
  void Unload(const std::string& name, bool release);
  void StartLoadRoutine(const std::string& bundleName, const std::string& assetName, const engine::AssetType& type,
                        std::shared_ptr<AsyncResultBase> handle, std::function<void(std::shared_ptr<engine::Asset>)> finish);
  float Progress(const std::string& name, std::vector<std::string>& descent) const;

  Table m_LoadedAssetBundles;
  WorkerDriver workers_;
  std::vector<std::string> load_descent_;
  std::vector<std::string> unload_descent_;
};

template <class T>
std::shared_ptr<AsyncResult<T>> AssetBundleLoader::LoadAssetAsync(const std::string& bundleName,
                                                                  const std::string& assetName,
                                                                  FinishAction<T> finishAction) {
  auto handle = std::make_shared<AsyncResult<T>>(assetName, std::move(finishAction));
  if (bundleName.empty()) {
    handle->error = "assetBundleName Can not be Empty";
    handle->SetAsFinish(nullptr);
    return handle;
  }
  AsyncResult<T>* raw = handle.get();  // the routine holds the handle itself
  StartLoadRoutine(bundleName, assetName, T::StaticType(), handle,
                   [raw](std::shared_ptr<engine::Asset> asset) { raw->SetAsFinish(engine::AssetCast<T>(asset)); });
  return handle;
}

}  // namespace AssetManager
