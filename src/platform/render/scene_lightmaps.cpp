/*
 * Holds one process-wide lightmap list; setting it replaces the contents, so references to old
 * elements must not be kept.
 */
#include "platform/render/scene_lightmaps.h"

#include <utility>

namespace engine {
namespace {

std::vector<Lightmap>& List() {
  static std::vector<Lightmap> list;
  return list;
}

}  // namespace

const std::vector<Lightmap>& SceneLightmaps::lightmaps() { return List(); }

void SceneLightmaps::set_lightmaps(std::vector<Lightmap> list) { List() = std::move(list); }

}  // namespace engine
