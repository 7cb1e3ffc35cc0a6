// The object trees that templates and scenes describe, and how they become
// scene objects. One described object:
//
//   {"name": "Canvas", "tag": "Untagged", "layer": 5, "active": true,
//    "components": [
//      {"type": "Transform", "fields": {"localPosition": {"y": 1}}},
//      {"type": "Game.Mover", "fields": {"speed": 2,
//                                        "target": {"object": "Arm/Hand"},
//                                        "icon": {"asset": "ui/icon.png"}}}],
//    "children": [ ... ]}
//
// Every member may be left out; what is left out keeps the value the code
// gives it (a component's unset fields keep their defaults). A component entry
// whose type is the Transform's (or derives from it) sets the object's own
// transform. A reference field names an asset of the same source by its path
// with ending, or an object of the same tree by path: from the template's
// root ("" is the root itself), or in a scene from a root object's name
// ("Canvas/UIRoot"); "component": "Type" picks that component of the object,
// otherwise the field takes the object or the first of its components it accepts.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/asset.h"
#include "platform/assets/asset_load_context.h"

namespace engine {

class Scene;
class SceneObject;
class Transform;

class ObjectTree {
 public:
  enum class Paths { FromRoot, FromRootName };

  // The tree described by `roots` (an array of objects), with the assets it
  // references loaded through `context`. Nullopt, with the reason in `error`,
  // when the description is malformed.
  static std::optional<ObjectTree> Parse(const nlohmann::json& roots, Paths paths, AssetLoadContext& context,
                                         std::string* error);

  // Fresh objects for every root, fields and references set, woken together
  // once all exist. Roots go under `parent` (keeping their local pose) or, with
  // no parent, into `scene`. Unknown component types and fields that do not
  // fit are logged and skipped. `root_suffix` is appended to the roots' names
  // before anything wakes.
  std::vector<SceneObject*> Build(Transform* parent, Scene* scene, std::string_view root_suffix = {}) const;

  std::size_t rootCount() const { return roots_.size(); }
  // The assets the tree references, kept alive with it.
  const std::map<std::string, std::shared_ptr<Asset>, std::less<>>& assets() const { return assets_; }

 private:
  ObjectTree() = default;

  nlohmann::json roots_;
  Paths paths_ = Paths::FromRoot;
  std::string source_;  // the asset file, for messages
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets_;
};

}  // namespace engine
