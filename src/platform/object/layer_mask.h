// Names of the 32 layers, as the project defines them (only "Default", layer
// 0, is named until the game names others).
#pragma once

#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // "" for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // Names a layer (0 to 31; others are refused and logged); "" unnames it.
  static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
