/*
 * Registers the serialised fields of a camera's pipeline data and resolves which renderer draws
 * it.
 */
#include "platform/render/camera_pipeline_data.h"

#include "platform/object/component_registry.h"
#include "platform/render/render_pipeline_asset.h"

namespace engine {

void CameraPipelineData::RegisterType() {
  NOX_COMPONENT(CameraPipelineData, "CameraPipelineData", Component)
      .Field("renderType", &CameraPipelineData::renderType)
      .Field("rendererIndex", &CameraPipelineData::rendererIndex)
      .Field("volumeLayerMask", &CameraPipelineData::volumeLayerMask)
      .Field("renderPostProcessing", &CameraPipelineData::renderPostProcessing);
}

// Asks for the current pipeline asset on every call and caches nothing, so a newly installed asset
// or a changed index applies at the next call.
Renderer* CameraPipelineData::scriptableRenderer() const {
  RenderPipelineAsset* asset = GraphicsSettings::currentRenderPipeline();
  return asset ? asset->GetRenderer(rendererIndex) : nullptr;
}

}  // namespace engine
