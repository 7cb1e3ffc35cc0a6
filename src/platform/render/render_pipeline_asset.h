// A render-pipeline asset: the settings object that selects and configures a
// render pipeline. Several pipelines may ship assets; only those made for the
// pipeline this engine runs can be installed (see IsForPipelineInUse).
//
// Stored as JSON: {"type": "RenderPipelineAsset", "pipeline": "<name>"}.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/asset.h"

namespace engine {

class RenderPipelineAsset : public Asset {
 public:
  NOX_ASSET_CLASS();

  // The name of the pipeline the engine runs.
  static constexpr const char* kPipelineInUse = "Recording";

  std::string pipeline = kPipelineInUse;
  // The size of the render buffers relative to the screen.
  float renderScale = 1.0f;

  bool IsForPipelineInUse() const { return pipeline == kPipelineInUse; }

  static std::shared_ptr<Asset> FromJson(const nlohmann::json& fields, AssetLoadContext& context);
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
