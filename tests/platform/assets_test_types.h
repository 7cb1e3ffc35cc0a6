// Component types that the template and scene tests describe in their files.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/text_asset.h"
#include "platform/assets/texture2d.h"
#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"
#include "platform/object/transform.h"

namespace assets_test {

// Serialized fields of each kind, with defaults in code. Awake notes what it
// saw, so tests can tell that fields were set before the object woke.
class Probe : public engine::Behaviour {
 public:
  float speed = 1.5f;
  std::string label = "default";
  int count = 7;
  engine::Handle<engine::SceneObject> target;
  engine::Handle<engine::Transform> hand;
  engine::Handle<Probe> peer;
  engine::Handle<engine::TextAsset> text;

  static void RegisterType();
  static std::vector<std::string>& Awakes();

 protected:
  void Awake() override;
};

}  // namespace assets_test
