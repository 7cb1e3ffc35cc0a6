// The baked lightmaps in force: one list for everything drawn, indexed by
// each renderer's lightmap index. Replaced as a whole; main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/assets/texture2d.h"

namespace engine {

struct Lightmap {
  std::shared_ptr<Texture2D> lightmapColor;
  std::shared_ptr<Texture2D> lightmapDir;
};

class SceneLightmaps {
 public:
  static const std::vector<Lightmap>& lightmaps();
  static void set_lightmaps(std::vector<Lightmap> list);
};

}  // namespace engine
