// The baked lightmaps an object template carries: when an instance starts,
// its maps are appended to the scene's lightmaps and its renderers pointed at
// the appended copy. Every instance appends its own copy; nothing is removed
// when an instance goes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/assets/texture2d.h"
#include "platform/object/behaviour.h"
#include "platform/render/object_renderer.h"

// Stored form (in a template):
//   {"type": "PrefabLightmapData", "fields": {
//     "m_RendererInfo": [{"renderer": {"object": "Mesh", "component": "ObjectRenderer"},
//                         "lightmapIndex": 1, "lightmapOffsetScale": {"x": 1, "y": 1, "z": 0, "w": 0}}],
//     "m_LightmapsColor": [{"asset": "L01-0_light.png"}], "_lightmapsDir": [{"asset": "L01-0_dir.png"}]}}
// A renderer may also be named by its object alone.
class PrefabLightmapData : public engine::Behaviour {
 public:
  static void RegisterType();

  struct RendererInfo {
    engine::Handle<engine::ObjectRenderer> renderer;
    // Into the template's own arrays below.
    int32_t lightmapIndex = 0;
    glm::vec4 lightmapOffsetScale{0.0f};
  };

  std::vector<RendererInfo> m_RendererInfo;
  std::vector<std::shared_ptr<engine::Texture2D>> m_LightmapsColor;
  std::vector<std::shared_ptr<engine::Texture2D>> _lightmapsDir;

  // Points each live listed renderer at its map, shifted by `offset`.
  static void ApplyRendererInfo(const std::vector<RendererInfo>& infos, int32_t offset);

  void Start() override;
};
