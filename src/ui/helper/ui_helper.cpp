#include "ui/helper/ui_helper.h"

#include "platform/object/scene_object.h"

namespace Orrin::UI {

engine::Transform* UIHelper::GetTransform(engine::Object* object) {
  // A destroyed object reaches here as null: callers hold handles, which read null from then on.
  if (!object) return nullptr;
  if (auto* transform = dynamic_cast<engine::Transform*>(object)) return transform;
  if (auto* sceneObject = dynamic_cast<engine::SceneObject*>(object)) return sceneObject->transform();
  if (auto* component = dynamic_cast<engine::Component*>(object))
    return component->sceneObject() ? component->sceneObject()->transform() : nullptr;
  return nullptr;
}

}  // namespace Orrin::UI
