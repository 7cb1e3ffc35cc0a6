// A command buffer: what a render pass asks the device to do, recorded in
// order and carried out when the render context executes it. Names are
// interned shader ids (see Shader), so recording into a warm buffer
// allocates nothing. Buffers come from a pool and go back to it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/render/draw_settings.h"
#include "platform/render/render_target.h"

namespace engine {

class Material;
class Mesh;

// The stages the renderer draws itself, between the features' passes.
enum class PipelineStage : int32_t { Opaque = 0, Skybox = 1, Transparent = 2, PostProcessing = 3 };

struct TemporaryTargetDescriptor {
  int32_t width = 0;
  int32_t height = 0;
  int32_t depthBufferBits = 0;
  GraphicsFormat format = GraphicsFormat::R8G8B8A8_UNorm;
  FilterMode filter = FilterMode::Bilinear;
  bool operator==(const TemporaryTargetDescriptor&) const = default;
};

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
struct SetGlobalTexture {
  int32_t id;
  RenderTargetIdentifier texture;
};
// A temporary target by shader property id; it lives until released, and a
// frame releases every target it got.
struct GetTemporaryRT {
  int32_t id;
  TemporaryTargetDescriptor descriptor;
};
struct ReleaseTemporaryRT {
  int32_t id;
};
struct SetRenderTarget {
  static constexpr int kMaxColors = 4;
  std::array<RenderTargetIdentifier, kMaxColors> colors{};
  int32_t colorCount = 0;
  RenderTargetIdentifier depth;
  RenderBufferLoadAction loadAction = RenderBufferLoadAction::Load;
  RenderBufferStoreAction storeAction = RenderBufferStoreAction::Store;
};
struct ClearRenderTarget {
  bool clearDepth;
  bool clearColor;
  glm::vec4 color;
  float depth;
};
struct SetViewport {
  // x, y, width, height in pixels.
  glm::vec4 rect;
};
// Source into destination through a pass of the material; without a
// material, a plain copy (pass -1).
struct Blit {
  RenderTargetIdentifier source;
  RenderTargetIdentifier destination;
  ObjectRef material;
  int32_t pass;
};
// One full-screen triangle into the current target.
struct DrawFullScreen {
  ObjectRef material;
  int32_t pass;
};
struct DrawMesh {
  ObjectRef mesh;
  glm::mat4 matrix;
  ObjectRef material;
  int32_t submesh;
  int32_t pass;
};
// A compute shader's kernel, both by name id, over a grid of thread groups.
struct DispatchCompute {
  int32_t shader;
  int32_t kernel;
  int32_t groupsX, groupsY, groupsZ;
};
// Where one of the renderer's own stages draws.
struct Stage {
  PipelineStage stage;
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

using Command =
    std::variant<command::SetViewProjection, command::SetGlobalFloat, command::SetGlobalVector,
                 command::SetGlobalMatrix, command::SetKeyword, command::SetGlobalTexture, command::GetTemporaryRT,
                 command::ReleaseTemporaryRT, command::SetRenderTarget, command::ClearRenderTarget,
                 command::SetViewport, command::Blit, command::DrawFullScreen, command::DrawMesh,
                 command::DispatchCompute, command::Stage, command::BeginSample, command::EndSample,
                 command::DrawRenderers>;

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
  void SetGlobalTexture(int32_t id, const RenderTargetIdentifier& texture);
  void GetTemporaryRT(int32_t id, const TemporaryTargetDescriptor& descriptor);
  void ReleaseTemporaryRT(int32_t id);
  // Colour targets past command::SetRenderTarget::kMaxColors are dropped.
  void SetRenderTarget(std::span<const RenderTargetIdentifier> colors, const RenderTargetIdentifier& depth,
                       RenderBufferLoadAction load = RenderBufferLoadAction::Load,
                       RenderBufferStoreAction store = RenderBufferStoreAction::Store);
  void SetRenderTarget(const RenderTargetIdentifier& color,
                       RenderBufferLoadAction load = RenderBufferLoadAction::Load,
                       RenderBufferStoreAction store = RenderBufferStoreAction::Store);
  void ClearRenderTarget(bool clearDepth, bool clearColor, const glm::vec4& color, float depth = 1.0f);
  void SetViewport(const glm::vec4& pixelRect);
  void Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
            const Material* material = nullptr, int32_t pass = -1);
  void DrawFullScreen(const Material& material, int32_t pass);
  void DrawMesh(const Mesh& mesh, const glm::mat4& matrix, const Material& material, int32_t submesh = 0,
                int32_t pass = -1);
  void DispatchCompute(int32_t shader, int32_t kernel, int32_t groupsX, int32_t groupsY, int32_t groupsZ);
  void MarkStage(PipelineStage stage);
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
