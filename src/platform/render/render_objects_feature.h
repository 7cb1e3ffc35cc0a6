// The pipeline's own render-objects feature: one pass that draws the layers
// of a queue range by shader pass names at its event, optionally with an
// override material and with a camera of its own (field of view and view
// offset). When it overrides the camera it also sets "_KeshPerspectiveLineZ"
// to the z row of the scene camera's own clip transform, as the override
// camera feature does, and puts the camera back afterwards when asked.
//   {"type": "RenderObjects", "name": "...", "settings": {"passTag": "RenderObjects",
//    "Event": 300, "filterSettings": {"RenderQueueType": 0, "LayerMask": ["Boss"],
//    "PassNames": ["UniversalForward"]}, "overrideMaterial": {"asset": "x.mat"},
//    "overrideMaterialPassIndex": 0, "cameraSettings": {"overrideCamera": true,
//    "restoreCamera": true, "offset": [0, 0, 0, 0], "cameraFieldOfView": 60}}}
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/material.h"
#include "platform/render/render_feature.h"

namespace engine {

class RenderObjectsPass;

class RenderObjects : public RenderFeature {
 public:
  enum class QueueType : int32_t { Opaque = 0, Transparent = 1 };
  struct FilterSettings {
    QueueType RenderQueueType = QueueType::Opaque;
    uint32_t LayerMask = 0;
    std::vector<std::string> PassNames;
  };
  struct CustomCameraSettings {
    bool overrideCamera = false;
    bool restoreCamera = true;
    glm::vec4 offset{0.0f};
    float cameraFieldOfView = 60.0f;
  };
  struct RenderObjectsSettings {
    std::string passTag = "RenderObjectsFeature";
    RenderPassEvent Event = AfterRenderingOpaques;
    FilterSettings filterSettings;
    std::shared_ptr<Material> overrideMaterial;
    int32_t overrideMaterialPassIndex = 0;
    CustomCameraSettings cameraSettings;
  };

  RenderObjects();
  ~RenderObjects() override;

  RenderObjectsSettings settings;

  void Create() override;
  void AddRenderPasses(Renderer& renderer, const RenderingData& renderingData) override;
  const RenderObjectsPass* pass() const { return pass_.get(); }

  static void RegisterFeatureType();

 private:
  std::unique_ptr<RenderObjectsPass> pass_;
};

class RenderObjectsPass : public RenderPass {
 public:
  explicit RenderObjectsPass(const RenderObjects::RenderObjectsSettings& settings);
  void Execute(RenderContext& context, const RenderingData& renderingData) override;

 private:
  int32_t profilerTag_;
  bool transparent_;
  ShaderTagList tags_;
  FilteringSettings filtering_;
  std::shared_ptr<Material> overrideMaterial_;
  int32_t overrideMaterialPassIndex_;
  RenderObjects::CustomCameraSettings camera_;
};

}  // namespace engine
