// The feature that draws chosen layers of the orthographic scene through a
// perspective "override camera". Here it carries its settings only; what
// reads them finds the feature in a camera's renderer.
#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

#include "platform/render/render_feature.h"

class OverrideCameraRenderFeature : public engine::RenderFeature {
 public:
  struct FilterSettings {
    uint32_t layerMask = 0;
  };
  struct CustomCameraSettings {
    float cameraFieldOfView = 60.0f;
    // x, y, z move the view; w is part of the stored record.
    glm::vec4 offset{0.0f};
  };
  struct Settings {
    FilterSettings filteringSettings;
    CustomCameraSettings cameraSettings;
  };
  Settings settings;
};
