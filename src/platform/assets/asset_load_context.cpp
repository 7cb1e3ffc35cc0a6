/*
 * Fetches a referenced asset through the source's resolver, then checks its type record; the
 * header's template overload relies on that check for its static cast.
 */
#include "platform/assets/asset_load_context.h"

#include "platform/console/console.h"

namespace engine {

std::shared_ptr<Asset> AssetLoadContext::LoadReference(std::string_view path, const AssetType& type) {
  if (!resolver_) {
    Console::Warning("Asset '" + asset_name_ + "': reference to '" + std::string(path) +
                     "' left empty: its source resolves no references");
    return nullptr;
  }
  // A null result passes through without a second message here.
  std::shared_ptr<Asset> asset = resolver_(path);
  if (asset && !asset->Is(type)) {
    Console::Warning("Asset '" + asset_name_ + "': reference '" + std::string(path) + "' is a " +
                     asset->type().name + ", not a " + type.name);
    return nullptr;
  }
  return asset;
}

}  // namespace engine
