// A render pass: one step a renderer runs for a camera, at a numbered event
// of the camera's frame. Passes with the same event run in the order they
// were enqueued. Per camera the renderer calls every pass's OnCameraSetup,
// then for each pass in order Configure (after which the target it
// configured is set and cleared as asked) and Execute, and at the end every
// pass's OnCameraCleanup.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/render/command_buffer.h"
#include "platform/render/draw_settings.h"
#include "platform/render/render_target.h"

namespace engine {

class Camera;
class Material;
class RenderContext;
class Renderer;

// A plain enumeration: features compute events by adding offsets.
enum RenderPassEvent : int32_t {
  BeforeRenderingOpaques = 250,
  AfterRenderingOpaques = 300,
  BeforeRenderingSkybox = 350,
  AfterRenderingSkybox = 400,
  BeforeRenderingTransparents = 450,
  AfterRenderingTransparents = 500,
  BeforeRenderingPostProcessing = 550,
  AfterRenderingPostProcessing = 600,
};

enum class CameraRenderType : int32_t { Base = 0, Overlay = 1 };

// What a pass knows of the camera being drawn.
struct RenderingData {
  Camera* camera = nullptr;
  CameraRenderType renderType = CameraRenderType::Base;
  Renderer* renderer = nullptr;
  // The matrix the camera culled this frame's renderers with.
  glm::mat4 cullingMatrix{1.0f};
  SortingCriteria defaultOpaqueSorting = SortingCriteria::CommonOpaque;
  // The camera's colour target: its pixel size and format.
  TemporaryTargetDescriptor cameraTargetDescriptor;
  // The pipeline's own post-processing runs for this camera.
  bool postProcessingEnabled = false;
};

class RenderPass {
 public:
  explicit RenderPass(RenderPassEvent event) : renderPassEvent(event) {}
  virtual ~RenderPass() = default;

  RenderPassEvent renderPassEvent;

  virtual void OnCameraSetup(CommandBuffer& cmd, const RenderingData& renderingData) {
    (void)cmd;
    (void)renderingData;
  }
  virtual void Configure(CommandBuffer& cmd, const TemporaryTargetDescriptor& cameraTargetDescriptor) {
    (void)cmd;
    (void)cameraTargetDescriptor;
  }
  virtual void Execute(RenderContext& context, const RenderingData& renderingData) = 0;
  virtual void OnCameraCleanup(CommandBuffer& cmd) { (void)cmd; }

  // From OnCameraSetup or Configure: the targets the renderer sets before
  // Execute (colour targets past the maximum are dropped) and what it clears.
  void ConfigureTarget(std::span<const RenderTargetIdentifier> colors, const RenderTargetIdentifier& depth = {});
  void ConfigureTarget(const RenderTargetIdentifier& color, const RenderTargetIdentifier& depth = {});
  void ConfigureClear(bool clearDepth, bool clearColor, const glm::vec4& color = glm::vec4(0.0f));

  // The renderer's side of a camera: forget the last camera's configuration.
  void ResetTarget();
  // Records the configured target and clear into `cmd`; nothing when none.
  void RecordConfiguredTarget(CommandBuffer& cmd) const;

 protected:
  // The camera's colour through a material pass into the renderer's other
  // colour buffer, which then becomes the camera's colour.
  static void Blit(CommandBuffer& cmd, const RenderingData& renderingData, const Material& material, int32_t pass = 0);

 private:
  std::array<RenderTargetIdentifier, command::SetRenderTarget::kMaxColors> colors_{};
  int32_t colorCount_ = 0;
  RenderTargetIdentifier depth_;
  bool clearDepth_ = false;
  bool clearColor_ = false;
  glm::vec4 clearValue_{0.0f};
};

}  // namespace engine
