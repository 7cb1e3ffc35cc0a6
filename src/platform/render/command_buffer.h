// A command buffer: what a render pass asks the device to do, recorded in
// order and carried out when the render context executes it. Names are
// interned shader ids (see Shader), so recording into a warm buffer
// allocates nothing. Buffers come from a pool and go back to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/render/draw_settings.h"

namespace engine {

namespace command {
struct SetViewProjection {
  glm::mat4 view;
  glm::mat4 projection;
};
struct SetGlobalFloat {
  int32_t id;
  float value;
};
struct SetGlobalVector {
  int32_t id;
  glm::vec4 value;
};
struct SetGlobalMatrix {
  int32_t id;
  glm::mat4 value;
};
struct SetKeyword {
  int32_t id;
  bool enabled;
};
struct BeginSample {
  int32_t id;
};
struct EndSample {
  int32_t id;
};
// Recorded by the render context: the camera's visible renderers drawn with
// the view, projection and culling matrix in effect at that moment.
struct DrawRenderers {
  DrawingSettings drawing;
  FilteringSettings filtering;
  glm::mat4 view;
  glm::mat4 projection;
  glm::mat4 cullingMatrix;
};
}  // namespace command

using Command = std::variant<command::SetViewProjection, command::SetGlobalFloat, command::SetGlobalVector,
                             command::SetGlobalMatrix, command::SetKeyword, command::BeginSample,
                             command::EndSample, command::DrawRenderers>;

class CommandBuffer {
 public:
  explicit CommandBuffer(int32_t nameId = -1) : nameId_(nameId) {}

  int32_t nameId() const { return nameId_; }
  void set_nameId(int32_t id) { nameId_ = id; }
  const std::vector<Command>& commands() const { return commands_; }

  void SetViewProjectionMatrices(const glm::mat4& view, const glm::mat4& projection);
  void SetGlobalFloat(int32_t id, float value);
  void SetGlobalVector(int32_t id, const glm::vec4& value);
  void SetGlobalMatrix(int32_t id, const glm::mat4& value);
  void EnableShaderKeyword(int32_t id);
  void DisableShaderKeyword(int32_t id);
  void BeginSample(int32_t id);
  void EndSample(int32_t id);
  void Add(const Command& command) { commands_.push_back(command); }

  // Empties the buffer and keeps its storage.
  void Clear() { commands_.clear(); }

 private:
  int32_t nameId_;
  std::vector<Command> commands_;
};

class CommandBufferPool {
 public:
  // An empty buffer named `name` (interned); one released earlier when any.
  static CommandBuffer* Get(std::string_view name);
  // Back to the pool, emptied; buffers not from the pool and null are ignored.
  static void Release(CommandBuffer* buffer);
  // Buffers handed out and not yet released (tests find leaks with it).
  static int InUseCount();
};

}  // namespace engine
