/*
 * Reads and sets which renderer a camera draws with, through the pipeline data component on the
 * camera's own object.
 */
#include "diagnostics/overdraw_view.h"

#include "platform/object/scene_object.h"
#include "platform/render/camera_pipeline_data.h"
#include "platform/render/render_pipeline_asset.h"

namespace OverdrawView {

int32_t RendererIndex() {
  const engine::RenderPipelineAsset* asset = engine::GraphicsSettings::currentRenderPipeline();
  // The cast comes before the subtraction, so an empty list gives 0 - 1 = -1 instead of wrapping
  // round as unsigned.
  return asset ? static_cast<int32_t>(asset->m_RendererDataList.size()) - 1 : -1;
}

int32_t RendererIndexOf(const engine::Camera& camera) {
  const auto* data = camera.sceneObject()->GetComponent<engine::CameraPipelineData>();
  return data ? data->rendererIndex : -1;
}

void SetRendererIndex(engine::Camera& camera, int32_t index) {
  camera.sceneObject()->GetOrAddComponent<engine::CameraPipelineData>()->SetRenderer(index);
}

}  // namespace OverdrawView
