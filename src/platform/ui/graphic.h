// What every drawn UI element shares: a colour (red, green, blue, alpha in
// 0..1) that fades and tints read and write. Nothing is drawn headless.
#pragma once

#include <glm/vec4.hpp>

#include "platform/object/behaviour.h"

namespace engine {

class Graphic : public Behaviour {
 public:
  // Makes the type known by name (templates, scenes); idempotent.
  static void RegisterType();
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  // Whether UI raycasts can hit it.
  bool raycastTarget = true;
};

}  // namespace engine
