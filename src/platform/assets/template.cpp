/*
 * Parses a template's object tree once, when the asset is loaded, and builds fresh scene objects
 * from it at each instantiation.
 */
#include "platform/assets/template.h"

#include <stdexcept>

#include "platform/object/scene_object.h"

namespace engine {

NOX_ASSET_TYPE(Template, Asset, "Template")

std::shared_ptr<Asset> Template::FromJson(const nlohmann::json& json, AssetLoadContext& context) {
  if (!json.contains("root")) throw std::runtime_error("no \"root\" object");
  std::string error;
  // Parse expects a list of roots, so the single root is wrapped in an array.
  std::optional<ObjectTree> tree =
      ObjectTree::Parse(nlohmann::json::array({json["root"]}), ObjectTree::Paths::FromRoot, context, &error);
  if (!tree) throw std::runtime_error(error);
  return std::shared_ptr<Template>(new Template(std::move(*tree)));
}

SceneObject* Template::Instantiate(Transform* parent) const {
  // Taking front() relies on FromJson having passed exactly one root.
  return tree_.Build(parent, SceneObject::DefaultScene(), "(Clone)").front();
}

}  // namespace engine
