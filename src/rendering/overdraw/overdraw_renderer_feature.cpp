/*
 * Redraws the opaque and transparent queues with an override material per pass, using either the
 * camera's own projection or one with a separate field of view. Read fills a feature from its JSON
 * entry, Create turns those settings into passes, AddRenderPasses queues them and Execute records
 * and draws each one. Settings are copied into the passes, so a change to the feature's masks or
 * field of view takes effect only after another Create. The feature owns the passes and the
 * renderer gets raw pointers, so the feature must outlive their use.
 */
#include "rendering/overdraw/overdraw_renderer_feature.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_load_context.h"
#include "platform/render/camera.h"
#include "platform/render/render_context.h"
#include "platform/render/renderer_data.h"
#include "platform/render/shader.h"

const int32_t OverdrawPass::customViewAndProjectionMatrix = engine::Shader::PropertyToID("custom_MatrixVP");

namespace {

const int32_t kKeyword = engine::Shader::PropertyToID(OverdrawPass::keyWord);

// An absent or null key gives a null shader, which Create accepts by building nothing. A string is
// looked up by name and an object with "asset" is loaded through the context; another form, such
// as a number, throws with the key in the message.
std::shared_ptr<engine::Shader> ShaderFrom(const nlohmann::json& entry, const char* key, engine::AssetLoadContext& context) {
  const auto it = entry.find(key);
  if (it == entry.end() || it->is_null()) return nullptr;
  if (it->is_string()) return engine::Shader::Find(it->get<std::string>());
  if (it->is_object() && it->contains("asset")) return context.LoadReference<engine::Shader>((*it)["asset"].get<std::string>());
  throw std::invalid_argument(std::string(key) + " is neither a shader name nor an asset reference");
}

std::shared_ptr<engine::RenderFeature> Read(const nlohmann::json& entry, engine::AssetLoadContext& context) {
  auto feature = std::make_shared<OverdrawRendererFeature>();
  feature->opaqueShader = ShaderFrom(entry, "opaqueShader", context);
  feature->transparentShader = ShaderFrom(entry, "transparentShader", context);
  // A mask missing from the entry keeps the member's default of 0.
  if (const auto m = entry.find("layerMask"); m != entry.end())
    feature->layerMask = engine::RenderFeatureTypes::LayerMaskFrom(*m);
  if (const auto m = entry.find("uniquePerspectiveLayerMask"); m != entry.end())
    feature->uniquePerspectiveLayerMask = engine::RenderFeatureTypes::LayerMaskFrom(*m);
  feature->uniquePerspectiveCameraFieldOfView = entry.value("uniquePerspectiveCameraFieldOfView", 60.0f);
  return feature;
}

}  // namespace

// Members are initialised in declaration order, not in the order written here, so `profilerTag`
// must stay declared before `sampler`, which copies its value.
OverdrawPass::OverdrawPass(const std::string& profilerTag_, engine::RenderQueueRange queueRange,
                           const std::shared_ptr<engine::Shader>& shader, bool isOpaque_, uint32_t layerMask_,
                           bool isPerspective_, float fieldOfView, engine::RenderPassEvent event)
    : engine::RenderPass(event),
      profilerTag(engine::Shader::PropertyToID(profilerTag_)),
      tagIdList{"UniversalForward", "LightweightForward", "SRPDefaultUnlit"},
      sampler(profilerTag),
      isOpaque(isOpaque_),
      material(std::make_shared<engine::Material>(shader)),
      layerMask(layerMask_),
      isPerspective(isPerspective_),
      uniquePerspectiveCameraFieldOfView(fieldOfView) {
  material->set_name("Hidden Overdraw " + profilerTag_);
  filteringSettings.renderQueueRange = queueRange;
  filteringSettings.layerMask = layerMask_;
}

void OverdrawPass::Execute(engine::RenderContext& context, const engine::RenderingData& renderingData) {
  engine::Camera& camera = *renderingData.camera;
  engine::CommandBuffer* cmd = engine::CommandBufferPool::Get("OverdrawPass");
  cmd->BeginSample(sampler);
  engine::DrawingSettings drawing;
  drawing.shaderTags = tagIdList;
  drawing.sorting = isOpaque ? renderingData.defaultOpaqueSorting : engine::SortingCriteria::CommonTransparent;
  drawing.overrideMaterial = material->Ref();
  drawing.overrideMaterialPassIndex = 0;
  if (!isPerspective) {
    // Submitted before the draw so that the sample opens ahead of it. Without the Clear, the final
    // submit would replay the commands already run.
    context.ExecuteCommandBuffer(*cmd);
    cmd->Clear();
    context.DrawRenderers(renderingData, drawing, filteringSettings);
  } else {
    // Two projections are kept: this one, with the override field of view, drives the draw and the
    // culling matrix, while the camera's own one goes to the shader as the custom matrix and is
    // used again for the restore.
    const glm::mat4 projection =
        engine::DeviceProjectionForScreen(camera.PerspectiveProjection(uniquePerspectiveCameraFieldOfView));
    const glm::mat4 view = camera.worldToCameraMatrix();
    const glm::mat4 ownProjection = engine::DeviceProjectionForScreen(camera.projectionMatrix());
    // Left set, as the override camera does.
    camera.set_cullingMatrix(projection * view);
    cmd->SetViewProjectionMatrices(view, projection);
    cmd->SetGlobalMatrix(customViewAndProjectionMatrix, ownProjection * view);
    cmd->EnableShaderKeyword(kKeyword);
    // The matrices and keyword must reach the context before DrawRenderers, or the draw would
    // still use the camera's own projection.
    context.ExecuteCommandBuffer(*cmd);
    cmd->Clear();
    context.DrawRenderers(renderingData, drawing, filteringSettings);
    // Puts back the camera's own projection and the keyword, so that later passes do not inherit
    // the override. These commands run with the final submit, after the draw.
    cmd->SetViewProjectionMatrices(view, ownProjection);
    cmd->DisableShaderKeyword(kKeyword);
  }
  cmd->EndSample(sampler);
  context.ExecuteCommandBuffer(*cmd);
  engine::CommandBufferPool::Release(cmd);
}

void OverdrawRendererFeature::RegisterFeatureType() {
  engine::RenderFeatureTypes::Register<OverdrawRendererFeature>("OverdrawRendererFeature", &Read);
}

void OverdrawRendererFeature::Create() {
  if (!opaqueShader || !transparentShader) return;
  const float fov = uniquePerspectiveCameraFieldOfView;
  using engine::RenderQueueRange;
  opaquePass = std::make_unique<OverdrawPass>("Overdraw Render Opaque", RenderQueueRange::opaque(), opaqueShader, true,
                                              layerMask, false, fov, engine::AfterRenderingSkybox);
  // Differs from the pass above only in name, layer mask and projection. A layer present in both
  // masks is therefore drawn by both passes.
  opaquePassUniquePerspective =
      std::make_unique<OverdrawPass>("Overdraw Render UniquePerspective Opaque", RenderQueueRange::opaque(),
                                     opaqueShader, true, uniquePerspectiveLayerMask, true, fov, engine::AfterRenderingSkybox);
  transparentPass = std::make_unique<OverdrawPass>("Overdraw Render Transparent", RenderQueueRange::transparent(),
                                                   transparentShader, false, layerMask, false, fov,
                                                   engine::AfterRenderingTransparents);
  transparentPassUniquePerspective = std::make_unique<OverdrawPass>(
      "Overdraw Render UniquePerspective Transparent", RenderQueueRange::transparent(), transparentShader, false,
      uniquePerspectiveLayerMask, true, fov, engine::AfterRenderingTransparents);
}

void OverdrawRendererFeature::AddRenderPasses(engine::Renderer& renderer, const engine::RenderingData&) {
  // The shaders are tested again because a Create that returns early leaves passes from an earlier
  // call in place. Testing one pass is enough, since Create sets the four together.
  if (!opaqueShader || !transparentShader || !opaquePass) return;
  renderer.EnqueuePass(opaquePass.get());
  renderer.EnqueuePass(transparentPass.get());
  renderer.EnqueuePass(opaquePassUniquePerspective.get());
  renderer.EnqueuePass(transparentPassUniquePerspective.get());
}
