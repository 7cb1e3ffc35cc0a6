// A render-pipeline asset: the settings object that selects and configures a
// render pipeline. Several pipelines may ship assets; only those made for the
// pipeline this engine runs can be installed (see IsForPipelineInUse).
//
// Stored as JSON: {"type": "RenderPipelineAsset", "pipeline": "<name>",
//   "renderScale": 1, "m_UsePost": true,
//   "m_RendererDataList": [{"asset": "render/Forward.asset"}], "m_DefaultRendererIndex": 0}.
// The renderers are built from the renderer assets when first drawn with, and
// built anew when the asset is installed again after another one ran.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/asset.h"

namespace engine {

class Renderer;
class RendererData;

class RenderPipelineAsset : public Asset {
 public:
  NOX_ASSET_CLASS();

  // The name of the pipeline the engine runs.
  static constexpr const char* kPipelineInUse = "Recording";

  std::string pipeline = kPipelineInUse;
  // The size of the render buffers relative to the screen.
  float renderScale = 1.0f;

  // Whether the renderers run the pipeline's own post-processing.
  bool m_UsePost = true;
  std::vector<std::shared_ptr<RendererData>> m_RendererDataList;
  int32_t m_DefaultRendererIndex = 0;

  RenderPipelineAsset();
  ~RenderPipelineAsset() override;

  bool IsForPipelineInUse() const { return pipeline == kPipelineInUse; }

  // The renderer at `index` of the list, the default one for -1; an index
  // out of range is logged once per index and gives the default one. Null
  // when the list has no usable entry.
  Renderer* GetRenderer(int32_t index);
  // Drops the built renderers: the next draw builds them (and creates their
  // features) anew.
  void DropRenderers();

  static std::shared_ptr<Asset> FromJson(const nlohmann::json& fields, AssetLoadContext& context);

 private:
  std::vector<std::unique_ptr<Renderer>> renderers_;
  std::vector<int32_t> warnedIndices_;
};

// The two slots a pipeline asset is installed in: the current quality level's
// and the graphics settings' (the quality level's wins when both are set).
// The slots do not keep an asset loaded; whoever installs it does.
class QualitySettings {
 public:
  static RenderPipelineAsset* renderPipeline();
  static void set_renderPipeline(RenderPipelineAsset* asset);
};

class GraphicsSettings {
 public:
  static RenderPipelineAsset* renderPipelineAsset();
  static void set_renderPipelineAsset(RenderPipelineAsset* asset);
  // The asset the pipeline runs with now: the quality slot, else the graphics slot.
  static RenderPipelineAsset* currentRenderPipeline();
};

}  // namespace engine
