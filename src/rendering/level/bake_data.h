// Points the renderer on its object at a fixed slot of the scene's lightmaps
// when it wakes; the scripts may run the wake step again by hand.
#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

#include "platform/object/behaviour.h"

namespace Tools::SceneEditor {

class BakeData : public engine::Behaviour {
 public:
  static void RegisterType();

  int32_t lightmapIndex = 0;
  glm::vec4 lightmapScaleOffset{0.0f};

  void Awake() override;
};

}  // namespace Tools::SceneEditor
