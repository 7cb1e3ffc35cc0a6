// One queue range of an override-camera feature: draws its layers with the
// feature's field of view and view offset, tells the shaders so through
// "_KeshPerspectiveRenderer" and gives them the scene camera's own clip-space
// z row ("_KeshPerspectiveLineZ"), then puts the camera's own view and
// projection back.
#pragma once

#include <cstdint>
#include <string>

#include "platform/render/override_camera_render_feature.h"
#include "platform/render/render_pass.h"

class OverrideCameraRenderPass : public engine::RenderPass {
 public:
  enum class RenderQueueType : int32_t { Opaque = 0, Transparent = 1 };

  OverrideCameraRenderPass(const std::string& profilerTag, engine::RenderPassEvent event,
                           RenderQueueType renderQueueType, uint32_t layerMask,
                           OverrideCameraRenderFeature::CameraSettings& cameraSettings);

  // The feature's settings object: it outlives the pass, which it owns.
  OverrideCameraRenderFeature::CameraSettings& m_CameraSettings;
  RenderQueueType m_RenderQueueType;
  engine::ShaderTagList m_ShaderTagIdList;
  int32_t m_ProfilingSampler;
  engine::FilteringSettings m_FilteringSettings;

  void Execute(engine::RenderContext& context, const engine::RenderingData& renderingData) override;
};
