// A render pass: one step a renderer runs for a camera, at a numbered event
// of the camera's frame. Passes with the same event run in the order they
// were enqueued.
#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>

#include "platform/render/draw_settings.h"

namespace engine {

class Camera;
class RenderContext;

// A plain enumeration: features compute events by adding offsets.
enum RenderPassEvent : int32_t {
  BeforeRenderingOpaques = 250,
  AfterRenderingOpaques = 300,
  AfterRenderingSkybox = 400,
  AfterRenderingTransparents = 500,
  BeforeRenderingPostProcessing = 550,
  AfterRenderingPostProcessing = 600,
};

enum class CameraRenderType : int32_t { Base = 0, Overlay = 1 };

// What a pass knows of the camera being drawn.
struct RenderingData {
  Camera* camera = nullptr;
  CameraRenderType renderType = CameraRenderType::Base;
  // The matrix the camera culled this frame's renderers with.
  glm::mat4 cullingMatrix{1.0f};
  SortingCriteria defaultOpaqueSorting = SortingCriteria::CommonOpaque;
};

class RenderPass {
 public:
  explicit RenderPass(RenderPassEvent event) : renderPassEvent(event) {}
  virtual ~RenderPass() = default;

  RenderPassEvent renderPassEvent;

  virtual void Execute(RenderContext& context, const RenderingData& renderingData) = 0;
};

}  // namespace engine
