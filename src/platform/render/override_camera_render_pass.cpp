/*
 * Draws the layers between two command buffers: the first sets matrices and shader globals, the
 * second puts them back. The order matters because the context applies a buffer when it is
 * executed and a draw takes the matrices current at that moment. The camera settings are read anew
 * at each Execute, while queue range and layer mask stay as constructed.
 */
#include "platform/render/override_camera_render_pass.h"

#include <glm/gtc/matrix_access.hpp>

#include "platform/render/camera.h"
#include "platform/render/command_buffer.h"
#include "platform/render/render_context.h"
#include "platform/render/shader.h"

OverrideCameraRenderPass::OverrideCameraRenderPass(const std::string& profilerTag, engine::RenderPassEvent event,
                                                   RenderQueueType renderQueueType, uint32_t layerMask,
                                                   OverrideCameraRenderFeature::CameraSettings& cameraSettings)
    : engine::RenderPass(event),
      m_CameraSettings(cameraSettings),
      m_RenderQueueType(renderQueueType),
      m_ShaderTagIdList{"SRPDefaultUnlit", "UniversalForward", "UniversalForwardOnly", "LightweightForward",
                        "ForwardBase"},
      m_ProfilingSampler(engine::Shader::PropertyToID(profilerTag)) {
  m_FilteringSettings.renderQueueRange = renderQueueType == RenderQueueType::Opaque
                                             ? engine::RenderQueueRange::opaque()
                                             : engine::RenderQueueRange::transparent();
  m_FilteringSettings.layerMask = layerMask;
}

void OverrideCameraRenderPass::Execute(engine::RenderContext& context, const engine::RenderingData& renderingData) {
  engine::Camera& camera = *renderingData.camera;
  engine::CommandBuffer* cmd = engine::CommandBufferPool::Get(engine::Shader::IdToName(m_ProfilingSampler));
  cmd->BeginSample(m_ProfilingSampler);

  engine::DrawingSettings drawing;
  drawing.shaderTags = m_ShaderTagIdList;
  drawing.sorting = m_RenderQueueType == RenderQueueType::Transparent ? engine::SortingCriteria::CommonTransparent
                                                                      : renderingData.defaultOpaqueSorting;

  const glm::mat4 projection =
      engine::DeviceProjectionForScreen(camera.PerspectiveProjection(m_CameraSettings.cameraFieldOfView));
  const glm::mat4 view = camera.worldToCameraMatrix();
  // Left set on purpose: from the next frame on the camera culls with the
  // frustum the override layers are drawn with.
  camera.set_cullingMatrix(projection * view);

  // A copy, because the culling matrix above and the z row and restored view below all use the
  // view without the offset.
  glm::mat4 offsetView = view;
  offsetView[3] += m_CameraSettings.offset;
  cmd->SetViewProjectionMatrices(offsetView, projection);

  const glm::mat4 ownProjection = engine::DeviceProjectionForScreen(camera.projectionMatrix());
  // The dot product of this row with a world position (w = 1) is the clip-space z that position
  // has under the camera's own projection.
  cmd->SetGlobalVector(OverrideCameraRenderFeature::perspectiveLineZId, glm::row(ownProjection * view, 2));
  cmd->SetGlobalFloat(OverrideCameraRenderFeature::perspectiveRendererId, 1.0f);
  context.ExecuteCommandBuffer(*cmd);
  // Without this the second execution would record and apply the set-up commands again.
  cmd->Clear();

  context.DrawRenderers(renderingData, drawing, m_FilteringSettings);

  // The matrices live in the context and the flag is a shader global, so both would otherwise
  // carry over into the passes that follow.
  cmd->SetViewProjectionMatrices(view, ownProjection);
  cmd->SetGlobalFloat(OverrideCameraRenderFeature::perspectiveRendererId, 0.0f);
  cmd->EndSample(m_ProfilingSampler);
  context.ExecuteCommandBuffer(*cmd);
  engine::CommandBufferPool::Release(cmd);
}
