/*
 * Keeps the layer names in one process-wide table indexed by layer number, which lookups scan and
 * renames overwrite.
 */
#include "platform/object/layer_mask.h"

#include <array>

#include "platform/console/console.h"

namespace engine {
namespace {

std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    return n;
  }();
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  const auto& names = Names();
  // If two layers share a name, the lower number wins.
  for (int i = 0; i < 32; ++i) {
    if (names[i] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? Names()[layer] : std::string(); }

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= 32) {
    Console::Error("SetLayerName: layer " + std::to_string(layer) + " is out of range (0 to 31); ignored");
    return;
  }
  Names()[layer] = std::move(name);
}

}  // namespace engine
