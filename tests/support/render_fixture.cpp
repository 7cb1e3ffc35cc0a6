/*
 * Builds and installs a render pipeline for a test, then turns what the last frame recorded into
 * values a test can compare. The settings are global, so an installed pipeline stays until
 * UninstallPipeline runs.
 */
#include "support/render_fixture.h"

#include "platform/render/camera.h"
#include "platform/render/frame_validator.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/renderer_data.h"

namespace testing_support {

std::shared_ptr<engine::RenderPipelineAsset> InstallPipeline(const std::vector<FeatureList>& renderers,
                                                             uint32_t stageLayers) {
  auto asset = std::make_shared<engine::RenderPipelineAsset>();
  for (const FeatureList& features : renderers) {
    auto data = std::make_shared<engine::RendererData>();
    data->rendererFeatures = features;
    data->opaqueLayerMask = data->transparentLayerMask = stageLayers;
    asset->m_RendererDataList.push_back(std::move(data));
  }
  engine::QualitySettings::set_renderPipeline(nullptr);
  // The settings receive a plain pointer, so the returned shared_ptr must outlive the
  // installation.
  engine::GraphicsSettings::set_renderPipelineAsset(asset.get());
  return asset;
}

void UninstallPipeline() {
  engine::QualitySettings::set_renderPipeline(nullptr);
  engine::GraphicsSettings::set_renderPipelineAsset(nullptr);
}

std::vector<RecordedDraw> PassDraws(std::span<const engine::RecordedBuffer> frame) {
  std::vector<RecordedDraw> out;
  for (std::size_t i = 0; i < frame.size(); ++i) {
    // The opaque and transparent stages draw in the buffer right after their marker.
    bool stageDraw = false;
    // Looks only at the first command of the previous buffer; the index check keeps i - 1 from
    // wrapping at the first one.
    if (i > 0 && !frame[i - 1].commands.empty()) {
      if (const auto* s = std::get_if<engine::command::Stage>(&frame[i - 1].commands.front()))
        stageDraw = s->stage == engine::PipelineStage::Opaque || s->stage == engine::PipelineStage::Transparent;
    }
    // For buffers holding an Opaque marker, draw A and draw B, A is skipped and B is kept, because
    // B's predecessor is not a marker.
    if (stageDraw) continue;
    for (const engine::Command& c : frame[i].commands) {
      if (const auto* d = std::get_if<engine::command::DrawRenderers>(&c))
        out.push_back({frame[i].camera ? frame[i].camera->name() : std::string(), *d});
    }
  }
  return out;
}

std::string FrameProblems() {
  std::string text;
  // No findings give an empty string.
  for (const std::string& p : engine::ValidateFrame(engine::RenderPipeline::lastFrame())) text += p + "\n";
  return text;
}

}  // namespace testing_support
