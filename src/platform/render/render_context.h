// The render context of a frame: executing a command buffer applies it (view
// and projection, global shader values and keywords) and appends a copy to
// the frame's record, which is what this headless pipeline shows instead of
// pixels. The record's storage is reused from frame to frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/object/object.h"
#include "platform/render/command_buffer.h"
#include "platform/render/render_pass.h"

namespace engine {

class Camera;

struct RecordedBuffer {
  Handle<Camera> camera;
  int32_t nameId = -1;
  std::vector<Command> commands;
};

class RenderContext {
 public:
  void BeginFrame();
  void BeginCamera(Camera& camera);

  void ExecuteCommandBuffer(const CommandBuffer& buffer);
  // Records one draw of the camera's visible renderers (the culling
  // results of renderingData) with the current view and projection.
  void DrawRenderers(const RenderingData& renderingData, const DrawingSettings& drawing,
                     const FilteringSettings& filtering);

  // Everything executed since BeginFrame, in order.
  std::span<const RecordedBuffer> recorded() const { return {buffers_.data(), used_}; }

 private:
  RecordedBuffer& Next(int32_t nameId);
  void Apply(const Command& command);

  std::vector<RecordedBuffer> buffers_;
  std::size_t used_ = 0;
  Handle<Camera> camera_;
  glm::mat4 view_{1.0f};
  glm::mat4 projection_{1.0f};
};

}  // namespace engine
