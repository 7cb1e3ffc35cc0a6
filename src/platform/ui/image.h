// A UI image: the first piece of the UI layer. Nothing is drawn; the colour
// (red, green, blue, alpha in 0..1) is what fades and tints read and write.
#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "platform/assets/asset.h"

#include "platform/object/behaviour.h"

namespace engine {

class Image : public Behaviour {
 public:
  // Makes the type known by name (templates, scenes); start-up calls it.
  static void RegisterType();
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  // None: the image draws with its default material.
  std::shared_ptr<const Asset> material;
};

}  // namespace engine
