// A UI image: a sprite drawn in its rectangle, tinted by its colour.
#pragma once

#include <memory>

#include "platform/assets/asset.h"
#include "platform/assets/sprite.h"
#include "platform/ui/maskable_graphic.h"

namespace engine {

class Image : public MaskableGraphic {
 public:
  // Makes the type known by name (templates, scenes); start-up calls it.
  static void RegisterType();
  // None: the image draws with its default material.
  std::shared_ptr<const Asset> material;
  // None: a plain rectangle of the colour.
  std::shared_ptr<const Sprite> sprite;
};

}  // namespace engine
