/*
 * Keeps asset records under the lower-cased form of their path and moves the table to and from its
 * binary form. Additions and lookups lower the path in the same way, so they meet whatever the
 * letter case. Read makes its table through AddAssetEntity, so a file follows the same rule for
 * repeated paths as records added by hand.
 */
#include "resources/catalogue/asset_bundle_map.h"

#include "platform/console/console.h"
#include "resources/catalogue/lower_case.h"

namespace AssetManager {
namespace {
// Three empty strings: the smallest record a map file can hold.
constexpr std::size_t kMinRecordBytes = 3;
}  // namespace

std::shared_ptr<AssetBundleMap> AssetBundleMap::Read(nox::BinaryReader& reader) {
  auto table = std::make_shared<AssetBundleMap>();
  int32_t count = 0;
  try {
    // Only the count needs a try here: AssetEntity::Read catches its own read errors and answers
    // null.
    count = reader.ReadInt32();
  } catch (const nox::BinaryReadError& e) {
    engine::Console::Exception(std::string("AssetBundleMap.Read: damaged map file: ") + e.what());
    return nullptr;
  }
  if (count <= 0) return table;
  // With 10 bytes left, 10 / 3 allows 3 records; a larger claim is refused before Reserve can ask
  // for the memory.
  if (static_cast<std::size_t>(count) > reader.Remaining() / kMinRecordBytes) {
    engine::Console::Exception("AssetBundleMap.Read: damaged map file: it claims " + std::to_string(count) +
                               " records but only " + std::to_string(reader.Remaining()) + " bytes remain");
    return nullptr;
  }
  table->dict_.Reserve(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto entity = AssetEntity::Read(reader);
    if (!entity) {
      engine::Console::Exception("AssetBundleMap.Read: damaged map file: record " + std::to_string(i) + " of " +
                                 std::to_string(count) + " cannot be read; no table is made");
      return nullptr;
    }
    // A repeated path is dropped without failing the read, so the table can end up smaller than
    // count.
    table->AddAssetEntity(std::move(entity));
  }
  return table;
}

void AssetBundleMap::Write(nox::BinaryWriter& writer) const {
  writer.WriteInt32(static_cast<int32_t>(dict_.size()));
  // The keys are not written, since Read derives them again from each record's path.
  for (const auto& [key, entity] : dict_) entity->Write(writer);
}

void AssetBundleMap::AddAssetEntity(AssetEntityPtr entity) {
  if (!entity) return;
  // Only the key is lowered: "UI/Icon.png" is stored under "ui/icon.png" while the record keeps
  // its own spelling.
  std::string key = nox::ToLowerAscii(entity->Path());
  if (dict_.Contains(key)) {
    engine::Console::Warning("AddAssetEntity has exists " + entity->Path());
    return;
  }
  dict_.TryAdd(std::move(key), std::move(entity));
}

AssetEntityPtr AssetBundleMap::GetEntity(std::string_view path) const {
  const AssetEntityPtr* found = dict_.Find(nox::ToLowerAscii(path));
  return found ? *found : nullptr;
}

void AssetBundleMap::MergeFrom(const AssetBundleMap* other) {
  if (!other) {
    engine::Console::Warning("AssetBundleMap:can't merge from others");
    return;
  }
  for (const auto& [key, entity] : other->dict_) {
    // The pointer is copied, not the record, so a later change to a merged record shows in both
    // tables.
    if (!dict_.TryAdd(key, entity)) engine::Console::Warning("AssetBundleMap:other.AssetNameDict has same key:" + key);
  }
}

}  // namespace AssetManager
