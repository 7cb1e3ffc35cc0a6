#include "platform/render/override_camera_render_feature.h"

#include "platform/render/override_camera_render_pass.h"
#include "platform/render/shader.h"

const int32_t OverrideCameraRenderFeature::perspectiveLineZId = engine::Shader::PropertyToID("_KeshPerspectiveLineZ");
const int32_t OverrideCameraRenderFeature::perspectiveRendererId =
    engine::Shader::PropertyToID("_KeshPerspectiveRenderer");

OverrideCameraRenderFeature::OverrideCameraRenderFeature() = default;
OverrideCameraRenderFeature::~OverrideCameraRenderFeature() = default;

void OverrideCameraRenderFeature::Create() {
  const uint32_t layerMask = settings.filteringSettings.layerMask;
  // The opaque pass stays right after the opaque objects whatever `_event` says.
  overrideCameraRenderOpaquePass = std::make_unique<OverrideCameraRenderPass>(
      passTag, engine::AfterRenderingOpaques, OverrideCameraRenderPass::RenderQueueType::Opaque, layerMask,
      settings.cameraSettings);
  overrideCameraRenderTransparentPass = std::make_unique<OverrideCameraRenderPass>(
      passTag, static_cast<engine::RenderPassEvent>(settings._event - settings.eventOffset),
      OverrideCameraRenderPass::RenderQueueType::Transparent, layerMask, settings.cameraSettings);
}

void OverrideCameraRenderFeature::AddRenderPasses(engine::Renderer& renderer, const engine::RenderingData&) {
  renderer.EnqueuePass(overrideCameraRenderOpaquePass.get());
  renderer.EnqueuePass(overrideCameraRenderTransparentPass.get());
}
