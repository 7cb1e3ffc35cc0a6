// Rescales a position that an animation sets every frame from the design
// world size to the actual one (optionally mirrored), after the animation
// has moved the object.
#pragma once

#include <glm/vec2.hpp>

#include "platform/object/behaviour.h"

class AnimationAdapter : public engine::Behaviour {
 public:
  static void RegisterType();
  glm::vec2 desingWorld{20.0f, 10.0f};
  glm::vec2 winWorld{0.0f, 0.0f};
  bool xReverse = false;
  bool yReverse = false;

  void Init(const glm::vec2& winWorld, bool xReverse, bool yReverse);

 protected:
  void LateUpdate() override;
};
