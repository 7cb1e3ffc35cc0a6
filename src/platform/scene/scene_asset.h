// A scene file (".scene"): the root objects a scene starts with.
//   {"type": "Scene", "roots": [ ...objects, see assets/object_tree.h... ]}
// Object references in a scene start at a root's name ("Canvas/UIRoot").
#pragma once

#include "platform/assets/asset.h"
#include "platform/assets/object_tree.h"

namespace engine {

class SceneAsset : public Asset {
 public:
  NOX_ASSET_CLASS();

  static std::shared_ptr<Asset> FromJson(const nlohmann::json& json, AssetLoadContext& context);

  const ObjectTree& tree() const { return tree_; }

 private:
  explicit SceneAsset(ObjectTree tree) : tree_(std::move(tree)) {}
  ObjectTree tree_;
};

}  // namespace engine
