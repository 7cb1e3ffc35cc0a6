// The record a collision callback carries: the other object's collider and
// how fast the two met. The physics system (or a test standing in for it)
// makes one per contact event and sends it with SendEngineMessage.
#pragma once

#include <glm/vec3.hpp>

#include "platform/object/component.h"

namespace engine {

class Collision final : public Object {
 public:
  Collision() = default;
  explicit Collision(Component* otherCollider, glm::vec3 velocity = glm::vec3(0.0f))
      : collider(otherCollider), relativeVelocity(velocity) {}

  Handle<Component> collider;
  glm::vec3 relativeVelocity{0.0f};

  // The object of the other collider; null when it is gone.
  SceneObject* sceneObject() const { return collider ? collider->sceneObject() : nullptr; }
};

}  // namespace engine
