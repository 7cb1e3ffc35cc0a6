/*
 * Moves one record between memory and bytes as three strings in a fixed order, which Read and
 * Write must keep alike because nothing in the data marks the fields.
 */
#include "resources/catalogue/asset_entity.h"

#include "platform/console/console.h"

namespace AssetManager {

std::shared_ptr<AssetEntity> AssetEntity::Read(nox::BinaryReader& reader) {
  try {
    auto entity = std::make_shared<AssetEntity>();
    entity->path_ = reader.ReadString();
    entity->asset_name_ = reader.ReadString();
    entity->asset_bundle_name_ = reader.ReadString();
    return entity;
  } catch (const nox::BinaryReadError& e) {
    engine::Console::Exception(std::string("AssetEntity.Read: damaged catalogue record: ") + e.what());
    // The reader may now stand inside the record, so reading cannot simply go on with the next
    // one.
    return nullptr;
  }
}

void AssetEntity::Write(nox::BinaryWriter& writer) const {
  writer.WriteString(path_);
  writer.WriteString(asset_name_);
  writer.WriteString(asset_bundle_name_);
}

}  // namespace AssetManager
