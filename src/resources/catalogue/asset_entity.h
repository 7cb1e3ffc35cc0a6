// One catalogue record: where an asset path lives (bundle) and under which name.
#pragma once

#include <memory>
#include <string>

#include "resources/catalogue/binary_reader.h"
#include "resources/catalogue/binary_writer.h"

namespace AssetManager {

class AssetEntity {
 public:
  const std::string& Path() const { return path_; }
  void Path(std::string v) { path_ = std::move(v); }
  const std::string& AssetName() const { return asset_name_; }
  void AssetName(std::string v) { asset_name_ = std::move(v); }
  const std::string& AssetBundleName() const { return asset_bundle_name_; }
  void AssetBundleName(std::string v) { asset_bundle_name_ = std::move(v); }

  // The three strings of one record, or null after logging why the data is bad.
  static std::shared_ptr<AssetEntity> Read(nox::BinaryReader& reader);
  void Write(nox::BinaryWriter& writer) const;

 private:
  std::string path_;
  std::string asset_name_;
  std::string asset_bundle_name_;
};

using AssetEntityPtr = std::shared_ptr<AssetEntity>;

}  // namespace AssetManager
