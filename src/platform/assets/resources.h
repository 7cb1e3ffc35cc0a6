// Built-in resources: the asset files under the app package's "builtin/".
//
// A path names a file without its last ending, from the builtin folder:
// "HotUpdateLauncher" finds "builtin/HotUpdateLauncher.prefab", "nox/main.lua"
// finds "builtin/nox/main.lua.txt". When several files share that name, they
// are tried in name order and the first whose asset is of the asked type (or
// derived) wins. References inside JSON assets name files with their ending
// ("nox/res/config.asset"), from the same folder.
//
// Loaded assets are shared: loading the same file again gives the same asset
// until UnloadUnusedAssets drops the ones nobody else holds.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/assets/asset.h"

namespace engine {

class Resources {
 public:
  // Null when no such file is of `type`; paths leaving the builtin folder are refused (logged).
  static std::shared_ptr<Asset> Load(std::string_view path, const AssetType& type = Asset::StaticType());
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(Load(path, T::StaticType()));
  }

  // Every asset of `type` in the folder `path` and its sub-folders, in path order
  // ("" for the whole builtin folder).
  static std::vector<std::shared_ptr<Asset>> LoadAll(std::string_view path,
                                                     const AssetType& type = Asset::StaticType());

  // The asset of the file at a path with ending, e.g. a reference's target.
  static std::shared_ptr<Asset> LoadFile(std::string_view path_with_ending);

  // Forgets every loaded asset that nothing outside the cache holds and no
  // live component's reference field points at.
  static void UnloadUnusedAssets();
};

}  // namespace engine
