/*
 * Keeps the map from names to asset types behind a mutex, and walks the chain of base types for
 * Is. The map stores plain pointers, so a registered record must outlive every lookup, as the
 * function-local statics behind StaticType() do.
 */
#include "platform/assets/asset.h"

#include <mutex>

#include "platform/assets/shader_variant_collection.h"
#include "platform/assets/sprite.h"
#include "platform/assets/template.h"
#include "platform/assets/text_asset.h"
#include "platform/assets/texture2d.h"
#include "platform/scene/scene_asset.h"

namespace engine {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, const AssetType*, std::less<>> types;

  Registry() {
    // Runs inside the first TheRegistry() call, so these types are present before Register or Find
    // touches the map.
    for (const AssetType* t : {&Asset::StaticType(), &TextAsset::StaticType(), &Texture2D::StaticType(),
                               &Template::StaticType(), &SceneAsset::StaticType(), &Sprite::StaticType(),
                               &ShaderVariantCollection::StaticType()})
      types.emplace(t->name, t);
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

bool AssetType::Is(const AssetType& other) const {
  // Types are compared by address, so two records with equal names are still different types.
  for (const AssetType* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

const AssetType& Asset::StaticType() {
  static const AssetType type{"Asset", nullptr, {}};
  return type;
}

void AssetTypes::Register(const AssetType& type) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // A later registration under the same name replaces the earlier one.
  r.types.insert_or_assign(type.name, &type);
}

const AssetType* AssetTypes::Find(std::string_view name) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.types.find(name);
  return it == r.types.end() ? nullptr : it->second;
}

std::vector<std::string> AssetTypes::Names() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> names;
  for (const auto& [name, type] : r.types) names.push_back(name);
  return names;
}

}  // namespace engine
