// One open bundle as the bundle loader keeps it: the engine bundle, its
// reference count and the cache of the objects taken from it by asset name.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/bundle/asset_bundle.h"
#include "resources/catalogue/ordered_map.h"
#include "resources/worker/step_routine.h"

namespace AssetManager {

class LoadedAssetBundle {
 public:
  using ObjectMap = nox::OrderedMap<std::shared_ptr<engine::Asset>>;
  using GetCallback = std::function<void(const std::shared_ptr<engine::Asset>&)>;

  explicit LoadedAssetBundle(std::string name) : AssetsBundleName(std::move(name)) {}

  void SetAb(std::shared_ptr<engine::AssetBundle> bundle) { m_AssetBundle = std::move(bundle); }
  const std::shared_ptr<engine::AssetBundle>& GetAb() const { return m_AssetBundle; }
  bool ABValid() const { return m_AssetBundle != nullptr; }

  // The named asset when it is of `type` (or derived), else null. A cached
  // object of another type is not handed out.
  std::shared_ptr<engine::Asset> Get(const std::string& assetName, const engine::AssetType& type);
  template <class T>
  std::shared_ptr<T> Get(const std::string& assetName) {
    return std::static_pointer_cast<T>(Get(assetName, T::StaticType()));
  }
  // A routine that delivers the named asset to `callback`; a failed load is
  // cached as null so the engine bundle is not asked again.
  StepRoutinePtr GetAsync(const std::string& assetName, const engine::AssetType& type, GetCallback callback);
  // Fills an empty cache with every asset of the bundle.
  void LoadAll();
  // Closes the engine bundle, destroying the objects taken from it when asked.
  void Release(bool bUnloadTrue);

  std::string AssetsBundleName;
  int32_t ReferencedCount = 0;
  bool Done = false;
  bool UnloadFalse = false;
  // 1 once the bundle is open; the loader's progress query averages it with its dependencies'.
  float Progress = 0.0f;
  ObjectMap AllObjs;

 private:
  std::shared_ptr<engine::AssetBundle> m_AssetBundle;
};

}  // namespace AssetManager
