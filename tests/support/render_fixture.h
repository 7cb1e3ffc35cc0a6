// Render tests: a pipeline asset installed with renderers made of given
// features, and the draws of the last frame that passes recorded (not the
// renderer's own stages).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/command_buffer.h"
#include "platform/render/render_context.h"
#include "platform/render/render_feature.h"
#include "platform/render/render_pipeline_asset.h"

namespace testing_support {

using FeatureList = std::vector<std::shared_ptr<engine::RenderFeature>>;

// Installs (in both slots) a pipeline asset with one renderer per list; the
// caller keeps the asset alive. Renderer stages draw no layers unless asked.
std::shared_ptr<engine::RenderPipelineAsset> InstallPipeline(const std::vector<FeatureList>& renderers,
                                                             uint32_t stageLayers = 0);
void UninstallPipeline();

struct RecordedDraw {
  std::string camera;
  engine::command::DrawRenderers draw;
};
// Draws recorded by passes, in order; the renderer's own stage draws are left out.
std::vector<RecordedDraw> PassDraws(std::span<const engine::RecordedBuffer> frame);

// The validator's findings on the last frame, joined for a failure message.
std::string FrameProblems();

}  // namespace testing_support
