// The UI event system's selection: the object the last tap or navigation
// selected. Headless nothing taps; tests and automation select objects.
#pragma once

#include "platform/object/scene_object.h"

namespace engine {

class EventSystem {
 public:
  static SceneObject* currentSelected();
  static void SetSelected(SceneObject* selected);
};

}  // namespace engine
