// Render features and renderers. A renderer runs its features in list order,
// each adding its passes for every camera the renderer draws, and draws its
// own stages between them: the opaque objects (event 250), the skybox (350,
// base cameras only), the transparent objects (450) and, when the camera
// post-processes, the pipeline's post-processing (550). Passes run by event;
// within one event the features' passes come before the renderer's own, so a
// pass at 250 runs before the opaque objects and one at 550 before the
// post-processing. The camera draws into the first of the renderer's two
// colour buffers; a swap blit makes the other one the camera's colour.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/object/object.h"
#include "platform/render/render_pass.h"

namespace engine {

class Camera;
class RenderContext;
class Renderer;
class RendererData;

class RenderFeature : public Object {
 public:
  // Its name (Object::name) is the one the renderer asset gives this instance.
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
  Renderer();
  // A renderer of that asset: its features, in the asset's order, and its
  // own stages' layer masks.
  explicit Renderer(const std::shared_ptr<RendererData>& data);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  std::vector<std::shared_ptr<RenderFeature>> features;
  // The layers the renderer's own opaque and transparent stages draw.
  uint32_t opaqueLayerMask = 0xFFFFFFFFu;
  uint32_t transparentLayerMask = 0xFFFFFFFFu;
  // Copied from the pipeline asset before each camera.
  bool m_UsePost = true;

  // Creates every feature, as building the renderer anew does. The pipeline
  // calls it the first time it draws with this renderer.
  void CreateFeatures();
  bool built() const { return built_; }

  // Adds a pass for the camera being drawn; features call it.
  void EnqueuePass(RenderPass* pass);
  // This camera's passes, ordered by event (enqueue order within an event).
  const std::vector<RenderPass*>& activePasses() const { return passes_; }

  // One camera: the active features add their passes, the renderer its own
  // stages, and they are ordered.
  void SetupPasses(const RenderingData& renderingData);
  // One camera: the passes' setup, each pass configured and executed, then
  // their cleanup, into the frame's record.
  void Execute(RenderContext& context, const RenderingData& renderingData);

  // The camera's colour: one of the two colour buffers.
  RenderTargetIdentifier cameraColorTarget() const;
  void SwapColorBuffer() { front_ ^= 1; }
  // A new base camera starts on the first colour buffer.
  void ResetColorBuffers() { front_ = 0; }

 private:
  class StagePass;
  bool built_ = false;
  int front_ = 0;
  std::vector<RenderPass*> passes_;
  std::array<std::unique_ptr<StagePass>, 4> stages_;
};

}  // namespace engine
