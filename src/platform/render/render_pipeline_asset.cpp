#include "platform/render/render_pipeline_asset.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

NOX_ASSET_TYPE(RenderPipelineAsset, Asset, "RenderPipelineAsset")

namespace {
std::shared_ptr<RenderPipelineAsset> g_quality;
std::shared_ptr<RenderPipelineAsset> g_graphics;
}  // namespace

std::shared_ptr<Asset> RenderPipelineAsset::FromJson(const nlohmann::json& fields, AssetLoadContext&) {
  auto asset = std::make_shared<RenderPipelineAsset>();
  if (auto it = fields.find("pipeline"); it != fields.end()) {
    if (!it->is_string()) throw std::invalid_argument("field 'pipeline' is not a text");
    asset->pipeline = it->get<std::string>();
  }
  return asset;
}

std::shared_ptr<RenderPipelineAsset> QualitySettings::renderPipeline() { return g_quality; }
void QualitySettings::set_renderPipeline(std::shared_ptr<RenderPipelineAsset> asset) { g_quality = std::move(asset); }

std::shared_ptr<RenderPipelineAsset> GraphicsSettings::renderPipelineAsset() { return g_graphics; }
void GraphicsSettings::set_renderPipelineAsset(std::shared_ptr<RenderPipelineAsset> asset) {
  g_graphics = std::move(asset);
}
std::shared_ptr<RenderPipelineAsset> GraphicsSettings::currentRenderPipeline() {
  return g_quality ? g_quality : g_graphics;
}

}  // namespace engine
