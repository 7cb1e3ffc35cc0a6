// The scripts' UI facade. Its members take a target as the scripts hold it: a
// transform, a scene object or any component; GetTransform resolves it.
#pragma once

#include "platform/object/transform.h"

namespace Orrin::UI {

class UIHelper {
 public:
  // The object itself when it is a transform (or a kind of transform), a scene
  // object's transform, the transform of a component's object; null for null,
  // a destroyed object or any other engine object. Never throws.
  static engine::Transform* GetTransform(engine::Object* object);
};

}  // namespace Orrin::UI
