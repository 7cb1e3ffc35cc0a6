// A bundle: a zip archive of asset files, opened from a path. Each entry is an
// asset file with the ending the game's paths use; it loads through the same
// asset-from-bytes loader as built-in resources, so an asset reads the same
// from either. An entry is loaded at most once while the bundle is open.
//
// Assets are named as engines name them: the entry's file name without its
// last ending ("ui/Main.prefab" -> "Main"); a lookup also accepts the entry's
// path. Names compare without regard to letter case.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/assets/asset.h"

namespace engine {

class AssetBundleCreateRequest;
class AssetBundleRequest;

class AssetBundle : public Object, public std::enable_shared_from_this<AssetBundle> {
 public:
  // None (logged with the reason) when the file is missing or not a zip archive.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
  // Opens the file in a later frame (when the frame loop drains its dispatcher).
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);
  ~AssetBundle() override;

  // The entry paths, in archive order (folders left out).
  const std::vector<std::string>& GetAllAssetNames() const { return entries_; }
  bool Contains(std::string_view name) const;

  // The first asset of that name that is of `type` (or derived), else null.
  std::shared_ptr<Asset> LoadAsset(std::string_view name, const AssetType& type = Asset::StaticType());
  template <class T>
  std::shared_ptr<T> LoadAsset(std::string_view name) {
    return std::static_pointer_cast<T>(LoadAsset(name, T::StaticType()));
  }
  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string name, const AssetType& type = Asset::StaticType());
  // Every asset of `type` (or derived), in archive order; entries that fail to load are left out.
  std::vector<std::shared_ptr<Asset>> LoadAllAssets(const AssetType& type = Asset::StaticType());

  // Closes the archive. With `unloadAllLoadedObjects` the loaded assets are
  // dropped with it; without, they are left behind alive, as engines leave
  // them, for whoever still uses them.
  void Unload(bool unloadAllLoadedObjects);
  bool IsUnloaded() const { return archive_ == nullptr; }

  // Assets left behind by bundles closed without their objects stay alive
  // until a sweep finds nobody else holding them.
  static std::size_t LeftBehindCount();
  static void UnloadUnusedAssets();

 private:
  struct ZipHandle;
  AssetBundle(std::string path, ZipHandle* archive);

  std::shared_ptr<Asset> LoadEntry(std::size_t index);
  std::shared_ptr<Asset> LoadByPath(std::string_view path_with_ending);

  std::string path_;
  ZipHandle* archive_;
  std::vector<std::string> entries_;
  std::vector<uint64_t> zip_index_;  // archive index of each entry
  std::vector<std::string> lower_names_;  // asset name of each entry, lower-cased
  std::vector<std::string> lower_paths_;
  std::unordered_map<std::size_t, std::shared_ptr<Asset>> loaded_;
  std::vector<std::size_t> load_order_;
  std::unordered_set<std::size_t> loading_;  // guards reference loops between entries
};

}  // namespace engine
