// The feature that draws chosen layers of the orthographic scene camera with
// a perspective projection of their own, inside that camera's rendering: one
// pass for the opaque and one for the transparent queue range of its layer
// mask. Its settings live here rather than with the game's rendering code
// because the framework's screen-point helper reads them too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "platform/render/render_feature.h"

class OverrideCameraRenderPass;

class OverrideCameraRenderFeature : public engine::RenderFeature {
 public:
  // Engine objects, so the scripts can hold them; they live with the feature.
  struct FilterSettings : engine::Object {
    uint32_t layerMask = 0;
  };
  // Shared by reference with the passes: a change reaches them at once.
  struct CameraSettings : engine::Object {
    // Added to the translation column of the view matrix, w included.
    glm::vec4 offset{0.0f};
    float cameraFieldOfView = 60.0f;  // vertical, degrees
  };
  struct Settings : engine::Object {
    engine::RenderPassEvent _event = engine::AfterRenderingTransparents;
    int32_t eventOffset = 1;
    // Copied into the passes: a change reaches them at the next Create.
    FilterSettings filteringSettings;
    CameraSettings cameraSettings;
  };

  static const int32_t perspectiveLineZId;
  static const int32_t perspectiveRendererId;

  OverrideCameraRenderFeature();
  ~OverrideCameraRenderFeature() override;

  // Renderer assets name this type "OverrideCameraRenderFeature"; its entry:
  //   {"settings": {"_event": 500, "eventOffset": 1, "filteringSettings": {"layerMask": ["Boss"]},
  //                 "cameraSettings": {"offset": [0, 0, 0, 0], "cameraFieldOfView": 60}}}
  static void RegisterFeatureType();

  Settings settings;
  std::unique_ptr<OverrideCameraRenderPass> overrideCameraRenderOpaquePass;
  std::unique_ptr<OverrideCameraRenderPass> overrideCameraRenderTransparentPass;
  std::string passTag = "OverrideCameraRenderFeature";

  void Create() override;
  // Both passes for every camera the renderer draws; nothing before the
  // first Create, since there are no passes yet.
  void AddRenderPasses(engine::Renderer& renderer, const engine::RenderingData& renderingData) override;
};
