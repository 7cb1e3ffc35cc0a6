// Render features: pieces a camera's renderer runs in list order, each adding
// its passes. A camera reaches its renderer through the pipeline data
// component on its object; a camera without one draws with no features.
#pragma once

#include <memory>
#include <vector>

#include "platform/object/component.h"

namespace engine {

class RenderFeature {
 public:
  virtual ~RenderFeature() = default;
  bool isActive = true;
};

class Renderer {
 public:
  std::vector<std::shared_ptr<RenderFeature>> features;
};

class CameraPipelineData : public Component {
 public:
  std::shared_ptr<Renderer> renderer;
};

}  // namespace engine
