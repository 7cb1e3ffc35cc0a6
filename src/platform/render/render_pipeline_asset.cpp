/*
 * Loads pipeline assets from JSON, builds their renderers on demand and holds the two slots an
 * asset can be installed in. The renderer data list and the built renderers are parallel: the same
 * index refers to both.
 */
#include "platform/render/render_pipeline_asset.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_load_context.h"
#include "platform/console/console.h"
#include "platform/render/render_feature.h"
#include "platform/render/renderer_data.h"

namespace engine {

NOX_ASSET_TYPE(RenderPipelineAsset, Asset, "RenderPipelineAsset")

namespace {
// Handles do not own the asset, so one that is gone reads as unset and the graphics slot takes
// over from the quality slot.
Handle<RenderPipelineAsset> g_quality;
Handle<RenderPipelineAsset> g_graphics;
}  // namespace

// Defined here because destroying the unique_ptr list needs the complete Renderer type, which the
// header just declares.
RenderPipelineAsset::RenderPipelineAsset() = default;
RenderPipelineAsset::~RenderPipelineAsset() = default;

std::shared_ptr<Asset> RenderPipelineAsset::FromJson(const nlohmann::json& fields, AssetLoadContext& context) {
  auto asset = std::make_shared<RenderPipelineAsset>();
  if (auto it = fields.find("pipeline"); it != fields.end()) {
    if (!it->is_string()) throw std::invalid_argument("field 'pipeline' is not a text");
    asset->pipeline = it->get<std::string>();
  }
  asset->renderScale = fields.value("renderScale", 1.0f);
  asset->m_UsePost = fields.value("m_UsePost", true);
  asset->m_DefaultRendererIndex = fields.value("m_DefaultRendererIndex", 0);
  // One bad entry fails the whole asset; skipping it would shift the indices of the entries behind
  // it, which cameras use to pick a renderer.
  for (const auto& entry : fields.value("m_RendererDataList", nlohmann::json::array())) {
    if (!entry.is_object() || !entry.contains("asset") || !entry["asset"].is_string())
      throw std::invalid_argument("a renderer list entry is not an asset reference");
    auto data = context.LoadReference<RendererData>(entry["asset"].get<std::string>());
    if (!data) throw std::invalid_argument("the renderer " + entry["asset"].dump() + " does not load");
    asset->m_RendererDataList.push_back(std::move(data));
  }
  return asset;
}

Renderer* RenderPipelineAsset::GetRenderer(int32_t index) {
  const auto count = static_cast<int32_t>(m_RendererDataList.size());
  if (count == 0) return nullptr;
  // With two entries and a default of 0, index 5 warns once, becomes -1 and then 0. The default is
  // checked again below, as loading does not check it.
  if (index != -1 && (index < 0 || index >= count)) {
    if (std::find(warnedIndices_.begin(), warnedIndices_.end(), index) == warnedIndices_.end()) {
      warnedIndices_.push_back(index);
      Console::Warning("Renderer at index " + std::to_string(index) + " is missing; the default renderer draws instead");
    }
    index = -1;
  }
  if (index == -1) index = m_DefaultRendererIndex;
  if (index < 0 || index >= count) return nullptr;
  // Resizing moves the unique_ptrs but not the renderers, so pointers to those kept stay valid. A
  // shorter list destroys the renderers past its end.
  if (renderers_.size() != m_RendererDataList.size()) renderers_.resize(m_RendererDataList.size());
  auto& renderer = renderers_[static_cast<std::size_t>(index)];
  if (!renderer) renderer = std::make_unique<Renderer>(m_RendererDataList[static_cast<std::size_t>(index)]);
  return renderer.get();
}

// Every pointer GetRenderer gave out dangles after this. The indices already warned about are
// kept, so they are not logged again.
void RenderPipelineAsset::DropRenderers() { renderers_.clear(); }

RenderPipelineAsset* QualitySettings::renderPipeline() { return g_quality.Get(); }
void QualitySettings::set_renderPipeline(RenderPipelineAsset* asset) { g_quality = asset; }

RenderPipelineAsset* GraphicsSettings::renderPipelineAsset() { return g_graphics.Get(); }
void GraphicsSettings::set_renderPipelineAsset(RenderPipelineAsset* asset) { g_graphics = asset; }
RenderPipelineAsset* GraphicsSettings::currentRenderPipeline() {
  return g_quality ? g_quality.Get() : g_graphics.Get();
}

}  // namespace engine
