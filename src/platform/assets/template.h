// An object template (a ".prefab" file): one described object tree that is
// instantiated as many times as needed, each time as fresh, independent objects.
//   {"type": "Template", "root": { ...one object, see object_tree.h... }}
#pragma once

#include "platform/assets/asset.h"
#include "platform/assets/object_tree.h"

namespace engine {

class Template : public Asset {
 public:
  NOX_ASSET_CLASS();

  static std::shared_ptr<Asset> FromJson(const nlohmann::json& json, AssetLoadContext& context);

  // A new object tree; the root is named "<name>(Clone)" as instances are.
  // Without a parent it is a root of the active scene; with one it keeps the
  // template's local pose below it.
  SceneObject* Instantiate(Transform* parent = nullptr) const;

  const ObjectTree& tree() const { return tree_; }

 private:
  explicit Template(ObjectTree tree) : tree_(std::move(tree)) {}
  ObjectTree tree_;
};

}  // namespace engine
