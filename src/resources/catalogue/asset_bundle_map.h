// The asset table of the catalogue: lower-cased asset path -> record.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "resources/catalogue/asset_entity.h"
#include "resources/catalogue/ordered_map.h"

namespace AssetManager {

class AssetBundleMap {
 public:
  using Dict = nox::OrderedMap<AssetEntityPtr>;

  // A whole map file, or null when any part of it is damaged (never a partial table).
  static std::shared_ptr<AssetBundleMap> Read(nox::BinaryReader& reader);
  void Write(nox::BinaryWriter& writer) const;

  // The first record for a path wins; later ones are dropped with a warning.
  void AddAssetEntity(AssetEntityPtr entity);
  AssetEntityPtr GetEntity(std::string_view path) const;
  void MergeFrom(const AssetBundleMap* other);

  Dict& AssetNameDict() { return dict_; }
  const Dict& AssetNameDict() const { return dict_; }
  void AssetNameDict(Dict dict) { dict_ = std::move(dict); }

 private:
  Dict dict_;
};

using AssetBundleMapPtr = std::shared_ptr<AssetBundleMap>;

}  // namespace AssetManager
