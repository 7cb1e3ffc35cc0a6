#include "rendering/level/prefab_lightmap_data.h"

#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "platform/render/scene_lightmaps.h"
#include "platform/text/format.h"

void PrefabLightmapData::RegisterType() {
  NOX_COMPONENT(PrefabLightmapData, "PrefabLightmapData", engine::Behaviour);
}

void PrefabLightmapData::ApplyRendererInfo(const std::vector<RendererInfo>& infos, int32_t offset) {
  for (const RendererInfo& info : infos) {
    if (!info.renderer) continue;
    info.renderer->lightmapIndex = offset + info.lightmapIndex;
    info.renderer->lightmapScaleOffset = info.lightmapOffsetScale;
  }
}

void PrefabLightmapData::Start() {
  if (m_RendererInfo.empty()) return;
  // A direction map missing for a colour map would leave a renderer pointing
  // at a half-made slot: refuse before anything changes.
  if (m_LightmapsColor.empty()) {
    engine::Console::Error(engine::Format(
        "PrefabLightmapData on {0}: {1} renderer entries but no colour maps; no lightmap appended", name(),
        m_RendererInfo.size()));
    return;
  }
  if (_lightmapsDir.size() < m_LightmapsColor.size()) {
    engine::Console::Error(engine::Format(
        "PrefabLightmapData on {0}: {1} colour maps but only {2} direction maps; no lightmap appended", name(),
        m_LightmapsColor.size(), _lightmapsDir.size()));
    return;
  }
  std::vector<engine::Lightmap> list = engine::SceneLightmaps::lightmaps();
  const auto n = static_cast<int32_t>(list.size());
  list.reserve(list.size() + m_LightmapsColor.size());
  for (std::size_t i = 0; i < m_LightmapsColor.size(); ++i) list.push_back({m_LightmapsColor[i], _lightmapsDir[i]});
  ApplyRendererInfo(m_RendererInfo, n);
  engine::SceneLightmaps::set_lightmaps(std::move(list));
}
