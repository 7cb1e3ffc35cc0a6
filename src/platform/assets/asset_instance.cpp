/*
 * Asks the asset's own type record whether it is a Template, so derived template types instantiate
 * too and the static_cast is reached only after that check.
 */
#include "platform/assets/asset_instance.h"

#include "platform/assets/template.h"
#include "platform/console/console.h"
#include "platform/object/scene_object.h"

namespace engine {

Object* InstantiateAsset(const Asset& asset, Transform* parent) {
  if (asset.Is<Template>()) return static_cast<const Template&>(asset).Instantiate(parent);
  Console::Warning("Instantiate: '" + asset.name() + "' is a " + asset.type().name +
                   ", which has no instance to make; only templates are instantiated");
  return nullptr;
}

}  // namespace engine
