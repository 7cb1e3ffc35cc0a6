/*
 * Keeps a pass's wanted targets and clear as plain state, and turns them into commands when
 * RecordConfiguredTarget is called. Configuring records nothing by itself, so the last call before
 * recording wins.
 */
#include "platform/render/render_pass.h"

#include "platform/render/render_feature.h"

namespace engine {

void RenderPass::ConfigureTarget(std::span<const RenderTargetIdentifier> colors, const RenderTargetIdentifier& depth) {
  // Starting from zero makes a new call replace the earlier list; old entries past the count
  // remain in the array but are not read.
  colorCount_ = 0;
  for (const RenderTargetIdentifier& color : colors) {
    if (colorCount_ == command::SetRenderTarget::kMaxColors) break;
    colors_[static_cast<std::size_t>(colorCount_++)] = color;
  }
  depth_ = depth;
}

void RenderPass::ConfigureTarget(const RenderTargetIdentifier& color, const RenderTargetIdentifier& depth) {
  ConfigureTarget(std::span(&color, 1), depth);
}

void RenderPass::ConfigureClear(bool clearDepth, bool clearColor, const glm::vec4& color) {
  clearDepth_ = clearDepth;
  clearColor_ = clearColor;
  clearValue_ = color;
}

void RenderPass::ResetTarget() {
  colorCount_ = 0;
  depth_ = {};
  clearDepth_ = clearColor_ = false;
}

void RenderPass::RecordConfiguredTarget(CommandBuffer& cmd) const {
  // With no colour target configured, no target is set, and a requested clear applies to whichever
  // target is current.
  if (colorCount_ > 0) {
    const bool clearing = clearColor_ || clearDepth_;
    cmd.SetRenderTarget(std::span(colors_.data(), static_cast<std::size_t>(colorCount_)), depth_,
                        clearing ? RenderBufferLoadAction::Clear : RenderBufferLoadAction::Load);
  }
  if (clearColor_ || clearDepth_) cmd.ClearRenderTarget(clearDepth_, clearColor_, clearValue_);
}

void RenderPass::Blit(CommandBuffer& cmd, const RenderingData& renderingData, const Material& material, int32_t pass) {
  Renderer* renderer = renderingData.renderer;
  if (!renderer) return;
  // The source must be read before the swap, since afterwards cameraColorTarget names the
  // destination.
  const RenderTargetIdentifier source = renderer->cameraColorTarget();
  renderer->SwapColorBuffer();
  cmd.Blit(source, renderer->cameraColorTarget(), &material, pass);
}

}  // namespace engine
