/*
 * Parses a scene file's roots into an ObjectTree at load, ready for the scene manager to build
 * from; a missing "roots" counts as an empty list.
 */
#include "platform/scene/scene_asset.h"

#include <stdexcept>

namespace engine {

NOX_ASSET_TYPE(SceneAsset, Asset, "Scene")

std::shared_ptr<Asset> SceneAsset::FromJson(const nlohmann::json& json, AssetLoadContext& context) {
  std::string error;
  std::optional<ObjectTree> tree = ObjectTree::Parse(json.value("roots", nlohmann::json::array()),
                                                     ObjectTree::Paths::FromRootName, context, &error);
  if (!tree) throw std::runtime_error(error);
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<SceneAsset>(new SceneAsset(std::move(*tree)));
}

}  // namespace engine
