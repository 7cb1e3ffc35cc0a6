#include "platform/render/render_feature.h"

namespace engine {

void Renderer::CreateFeatures() {
  built_ = true;
  for (const auto& feature : features) {
    if (feature) feature->Create();
  }
}

void Renderer::EnqueuePass(RenderPass* pass) {
  if (pass) passes_.push_back(pass);
}

void Renderer::SetupPasses(const RenderingData& renderingData) {
  passes_.clear();
  for (const auto& feature : features) {
    if (feature && feature->isActive) feature->AddRenderPasses(*this, renderingData);
  }
  // Insertion sort: stable and allocation-free for the few passes a camera has.
  for (std::size_t i = 1; i < passes_.size(); ++i) {
    RenderPass* pass = passes_[i];
    std::size_t j = i;
    for (; j > 0 && passes_[j - 1]->renderPassEvent > pass->renderPassEvent; --j) passes_[j] = passes_[j - 1];
    passes_[j] = pass;
  }
}

}  // namespace engine
