// The UI event system: the object the last tap or navigation selected, and
// raycasts of a screen point against the UI. Headless nothing taps; tests and
// automation select objects and send events. UI objects are laid out in
// screen pixels (an overlay canvas): a graphic is hit where its rectangle,
// placed by its transform, covers the point.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/object/scene_object.h"
#include "platform/ui/pointer_events.h"

namespace engine {

struct RaycastResult {
  Handle<SceneObject> sceneObject;
  // Drawing order: higher is drawn later, over lower.
  int depth = 0;
};

class EventSystem {
 public:
  static SceneObject* currentSelected();
  static void SetSelected(SceneObject* selected);

  // Every live raycast-target graphic whose rectangle holds `position`,
  // topmost first, into `results` (cleared first; its storage is reused).
  static void RaycastAll(const PointerEventData& event, std::vector<RaycastResult>& results);
};

}  // namespace engine
