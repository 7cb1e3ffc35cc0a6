#include "platform/render/render_pipeline_asset.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

NOX_ASSET_TYPE(RenderPipelineAsset, Asset, "RenderPipelineAsset")

namespace {
Handle<RenderPipelineAsset> g_quality;
Handle<RenderPipelineAsset> g_graphics;
}  // namespace

std::shared_ptr<Asset> RenderPipelineAsset::FromJson(const nlohmann::json& fields, AssetLoadContext&) {
  auto asset = std::make_shared<RenderPipelineAsset>();
  if (auto it = fields.find("pipeline"); it != fields.end()) {
    if (!it->is_string()) throw std::invalid_argument("field 'pipeline' is not a text");
    asset->pipeline = it->get<std::string>();
  }
  return asset;
}

RenderPipelineAsset* QualitySettings::renderPipeline() { return g_quality.Get(); }
void QualitySettings::set_renderPipeline(RenderPipelineAsset* asset) { g_quality = asset; }

RenderPipelineAsset* GraphicsSettings::renderPipelineAsset() { return g_graphics.Get(); }
void GraphicsSettings::set_renderPipelineAsset(RenderPipelineAsset* asset) { g_graphics = asset; }
RenderPipelineAsset* GraphicsSettings::currentRenderPipeline() {
  return g_quality ? g_quality.Get() : g_graphics.Get();
}

}  // namespace engine
