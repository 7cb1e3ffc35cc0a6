// The dependence table of the catalogue: bundle name -> the bundles it needs directly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "resources/catalogue/asset_entity.h"
#include "resources/catalogue/ordered_map.h"

namespace AssetManager {

class AssetBundleDependence {
 public:
  using Names = std::vector<std::string>;
  using Dict = nox::OrderedMap<Names>;

  // A whole dependence file, or null when any part of it is damaged.
  static std::shared_ptr<AssetBundleDependence> Read(nox::BinaryReader& reader);
  void Write(nox::BinaryWriter& writer) const;

  // False (with an error) when the bundle already has an entry.
  bool AddDepends(std::string bundleName, Names names);
  // Never null: a bundle without entry has no dependencies.
  const Names& GetDepends(const std::string& bundleName) const;
  const Names& GetDepends(const AssetEntity* entity) const;
  void MergeFrom(const AssetBundleDependence* other);
  // Logs every dependency loop; changes nothing.
  void CheckEndlessLoop() const;

  Dict& BunldeDepends() { return dict_; }
  const Dict& BunldeDepends() const { return dict_; }
  void BunldeDepends(Dict dict) { dict_ = std::move(dict); }

 private:
  Dict dict_;
};

using AssetBundleDependencePtr = std::shared_ptr<AssetBundleDependence>;

}  // namespace AssetManager
