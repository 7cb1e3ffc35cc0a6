// The part of an object that draws it, as far as baked lighting reaches it:
// which slot of the scene's lightmap list it samples and where its texels sit
// in that map. Headless, nothing is drawn; the values are what tests read.
#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

#include "platform/object/component.h"

namespace engine {

class ObjectRenderer : public Component {
 public:
  static void RegisterType();
  // -1: the renderer uses no baked lightmap.
  int32_t lightmapIndex = -1;
  // Scale in x and y, offset in z and w.
  glm::vec4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
  int32_t realtimeLightmapIndex = -1;
  glm::vec4 realtimeLightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
};

}  // namespace engine
