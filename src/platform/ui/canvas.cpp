/*
 * Registers the canvas's sorting fields and camera reference, and tells a root canvas from a
 * nested one by looking up the object tree.
 */
#include "platform/ui/canvas.h"

#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

namespace engine {

void Canvas::RegisterType() {
  NOX_COMPONENT(Canvas, "UI.Canvas", Behaviour)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Ref("worldCamera", &Canvas::worldCamera);
}

bool Canvas::isRootCanvas() const {
  // The search starts at the parent, since the canvas's own object would match.
  for (const Transform* t = transform()->parent(); t; t = t->parent()) {
    if (t->sceneObject()->GetComponent<Canvas>()) return false;
  }
  return true;
}

}  // namespace engine
