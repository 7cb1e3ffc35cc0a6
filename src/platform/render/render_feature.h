// Render features: pieces a camera's renderer runs in list order, each adding
// its passes for every camera the renderer draws. A camera reaches its
// renderer through the pipeline data component on its object; a camera
// without one draws with no features.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/object.h"
#include "platform/render/render_pass.h"

namespace engine {

class Camera;
class Renderer;

class RenderFeature {
 public:
  virtual ~RenderFeature() = default;
  // The name the renderer asset gives this instance.
  std::string name;
  // An inactive feature adds no passes.
  bool isActive = true;

  // Builds the passes from the settings; the renderer calls it when it is
  // built, whoever changes copied settings calls it again.
  virtual void Create() {}
  virtual void AddRenderPasses(Renderer& renderer, const RenderingData& renderingData) {
    (void)renderer;
    (void)renderingData;
  }
};

class Renderer {
 public:
  std::vector<std::shared_ptr<RenderFeature>> features;

  // Creates every feature, as building the renderer anew does. The pipeline
  // calls it the first time it draws with this renderer.
  void CreateFeatures();
  bool built() const { return built_; }

  // Adds a pass for the camera being drawn; features call it.
  void EnqueuePass(RenderPass* pass);
  // This camera's passes, ordered by event (enqueue order within an event).
  const std::vector<RenderPass*>& activePasses() const { return passes_; }

  // One camera: the active features add their passes, which are then ordered.
  void SetupPasses(const RenderingData& renderingData);

 private:
  bool built_ = false;
  std::vector<RenderPass*> passes_;
};

class CameraPipelineData : public Component {
 public:
  CameraRenderType renderType = CameraRenderType::Base;
  std::shared_ptr<Renderer> renderer;
  // A base camera's overlay cameras, drawn after it in this order.
  std::vector<Handle<Camera>> cameraStack;
};

}  // namespace engine
