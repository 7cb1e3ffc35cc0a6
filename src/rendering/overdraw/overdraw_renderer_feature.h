// The overdraw view: redraws the scene with additive overdraw shaders in
// place of every material, the override-camera layers with a perspective
// projection of their own, so the image counts how often each pixel is drawn.
// Renderer asset entry:
//   {"type": "OverdrawRendererFeature", "opaqueShader": "Hidden/Overdraw/Opaque",
//    "transparentShader": {"asset": "overdraw_transparent.shader"},
//    "layerMask": ["Default"], "uniquePerspectiveLayerMask": ["Boss"],
//    "uniquePerspectiveCameraFieldOfView": 60}
// A shader is named (a loaded shader of that name) or referenced as an asset;
// one that cannot be found leaves the feature without passes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/material.h"
#include "platform/render/render_feature.h"

class OverdrawPass : public engine::RenderPass {
 public:
  static const int32_t customViewAndProjectionMatrix;  // "custom_MatrixVP"
  static constexpr const char* keyWord = "_OVERRIDE_CAMERA_ON";

  OverdrawPass(const std::string& profilerTag, engine::RenderQueueRange queueRange,
               const std::shared_ptr<engine::Shader>& shader, bool isOpaque, uint32_t layerMask, bool isPerspective,
               float uniquePerspectiveCameraFieldOfView, engine::RenderPassEvent event);

  int32_t profilerTag;
  engine::FilteringSettings filteringSettings;
  engine::ShaderTagList tagIdList;
  int32_t sampler;
  bool isOpaque;
  std::shared_ptr<engine::Material> material;
  uint32_t layerMask;
  bool isPerspective;
  float uniquePerspectiveCameraFieldOfView;

  void Execute(engine::RenderContext& context, const engine::RenderingData& renderingData) override;
};

class OverdrawRendererFeature : public engine::RenderFeature {
 public:
  static void RegisterFeatureType();

  std::unique_ptr<OverdrawPass> opaquePass;
  std::unique_ptr<OverdrawPass> transparentPass;
  std::unique_ptr<OverdrawPass> opaquePassUniquePerspective;
  std::unique_ptr<OverdrawPass> transparentPassUniquePerspective;
  std::shared_ptr<engine::Shader> opaqueShader;
  std::shared_ptr<engine::Shader> transparentShader;
  uint32_t layerMask = 0;
  uint32_t uniquePerspectiveLayerMask = 0;
  float uniquePerspectiveCameraFieldOfView = 60.0f;

  // Builds the four passes, only when both shaders are set.
  void Create() override;
  void AddRenderPasses(engine::Renderer& renderer, const engine::RenderingData& renderingData) override;
};
