/*
 * Multiplies x and y by winWorld / desingWorld, negating a reversed axis, and writes the result
 * over the position it read. Something must therefore set a fresh position before each LateUpdate,
 * or the scaling would compound.
 */
#include "core/util/animation_adapter.h"

#include "platform/math/json_glm.h"
#include "platform/object/scene_object.h"

void AnimationAdapter::RegisterType() {
  NOX_COMPONENT(AnimationAdapter, "AnimationAdapter", engine::Behaviour)
      .Field("desingWorld", &AnimationAdapter::desingWorld)
      .Field("winWorld", &AnimationAdapter::winWorld)
      .Field("xReverse", &AnimationAdapter::xReverse)
      .Field("yReverse", &AnimationAdapter::yReverse);
}

void AnimationAdapter::Init(const glm::vec2& world, bool reverseX, bool reverseY) {
  winWorld = world;
  xReverse = reverseX;
  yReverse = reverseY;
}

void AnimationAdapter::LateUpdate() {
  engine::Transform* t = transform();
  const glm::vec3 p = t->position();
  const float sx = xReverse ? -1.0f : 1.0f;
  const float sy = yReverse ? -1.0f : 1.0f;
  // With design width 20 and actual width 30, x = 4 becomes 6, or -6 when reversed. While winWorld
  // is still zero, x and y come out as 0.
  t->set_position({p.x * (winWorld.x / desingWorld.x) * sx, p.y * (winWorld.y / desingWorld.y) * sy, p.z});
}
