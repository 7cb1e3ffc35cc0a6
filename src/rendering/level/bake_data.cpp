/*
 * Copies a stored lightmap slot and scale-offset onto the object's renderer when the component
 * wakes. Awake logs the stored values and then the renderer's own before it overwrites them; after
 * that the old ones are gone, as nothing keeps them. Running it again with nothing changed in
 * between therefore logs the stored values twice.
 */
#include "rendering/level/bake_data.h"

#include "platform/console/console.h"
#include "platform/math/json_glm.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/render/object_renderer.h"
#include "platform/text/format.h"

namespace Tools::SceneEditor {

void BakeData::RegisterType() {
  NOX_COMPONENT(BakeData, "Tools.SceneEditor.BakeData", engine::Behaviour)
      .Field("lightmapIndex", &BakeData::lightmapIndex)
      .Field("lightmapScaleOffset", &BakeData::lightmapScaleOffset);
}
namespace {

// A four-component vector as the engine prints one.
std::string VectorText(const glm::vec4& v) {
  return engine::Format("({0:F2}, {1:F2}, {2:F2}, {3:F2})", v.x, v.y, v.z, v.w);
}

}  // namespace

void BakeData::Awake() {
  auto* renderer = GetComponent<engine::ObjectRenderer>();
  // Without a renderer nothing is logged or changed.
  if (!renderer) return;
  engine::Console::Log(engine::Format("使用光照贴图索引:{0}", lightmapIndex));
  engine::Console::Log("使用光照贴图偏移:" + VectorText(lightmapScaleOffset));
  engine::Console::Log(engine::Format("原来使用光照贴图索引:{0}", renderer->lightmapIndex));
  engine::Console::Log("原来使用光照贴图偏移:" + VectorText(renderer->lightmapScaleOffset));
  renderer->lightmapIndex = lightmapIndex;
  renderer->lightmapScaleOffset = lightmapScaleOffset;
  // The realtime slot is only reported; this component never writes it.
  engine::Console::Log(engine::Format("实时使用光照贴图索引:{0}", renderer->realtimeLightmapIndex));
  engine::Console::Log("实时使用光照贴图偏移:" + VectorText(renderer->realtimeLightmapScaleOffset));
}

}  // namespace Tools::SceneEditor
