// Tells a callback when its object is destroyed.
#pragma once

#include <functional>

#include "platform/object/behaviour.h"

class DestroyDetector : public engine::Behaviour {
 public:
  static void RegisterType();
  std::function<void(engine::SceneObject*)> onDestroy;

  // The object's detector, added when missing; null for a null object.
  static DestroyDetector* Get(engine::SceneObject* go);

 protected:
  void OnDestroy() override;
};
