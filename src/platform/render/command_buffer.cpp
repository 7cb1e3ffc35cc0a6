/*
 * Records rendering work as a list of plain command values and recycles the buffers that hold
 * them. Each recording method appends one command and touches no device, so order in the list is
 * the order of execution. Materials and meshes are stored as object references, not pointers.
 * CommandBufferPool owns the pooled buffers: Get hands one out under a new name, and Release
 * empties it for the next user, after which the caller must no longer record into it.
 */
#include "platform/render/command_buffer.h"

#include <algorithm>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/shader.h"

namespace engine {

void CommandBuffer::SetViewProjectionMatrices(const glm::mat4& view, const glm::mat4& projection) {
  commands_.push_back(command::SetViewProjection{view, projection});
}
void CommandBuffer::SetGlobalFloat(int32_t id, float value) { commands_.push_back(command::SetGlobalFloat{id, value}); }
void CommandBuffer::SetGlobalVector(int32_t id, const glm::vec4& value) {
  commands_.push_back(command::SetGlobalVector{id, value});
}
void CommandBuffer::SetGlobalMatrix(int32_t id, const glm::mat4& value) {
  commands_.push_back(command::SetGlobalMatrix{id, value});
}
void CommandBuffer::EnableShaderKeyword(int32_t id) { commands_.push_back(command::SetKeyword{id, true}); }
void CommandBuffer::DisableShaderKeyword(int32_t id) { commands_.push_back(command::SetKeyword{id, false}); }
void CommandBuffer::SetGlobalTexture(int32_t id, const RenderTargetIdentifier& texture) {
  commands_.push_back(command::SetGlobalTexture{id, texture});
}
void CommandBuffer::GetTemporaryRT(int32_t id, const TemporaryTargetDescriptor& descriptor) {
  commands_.push_back(command::GetTemporaryRT{id, descriptor});
}
void CommandBuffer::ReleaseTemporaryRT(int32_t id) { commands_.push_back(command::ReleaseTemporaryRT{id}); }

void CommandBuffer::SetRenderTarget(std::span<const RenderTargetIdentifier> colors, const RenderTargetIdentifier& depth,
                                    RenderBufferLoadAction load, RenderBufferStoreAction store) {
  command::SetRenderTarget c;
  for (const RenderTargetIdentifier& color : colors) {
    // The array has four slots, so a fifth colour ends the loop before it could write past the
    // end; colorCount then stays at 4.
    if (c.colorCount == command::SetRenderTarget::kMaxColors) break;
    c.colors[static_cast<std::size_t>(c.colorCount++)] = color;
  }
  c.depth = depth;
  c.loadAction = load;
  c.storeAction = store;
  commands_.push_back(c);
}
void CommandBuffer::SetRenderTarget(const RenderTargetIdentifier& color, RenderBufferLoadAction load,
                                    RenderBufferStoreAction store) {
  // Views the single colour as a span of one. The span is used only during this call, as the other
  // overload copies the colours into the command. Depth is passed as a default identifier.
  SetRenderTarget(std::span(&color, 1), RenderTargetIdentifier{}, load, store);
}
void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, const glm::vec4& color, float depth) {
  commands_.push_back(command::ClearRenderTarget{clearDepth, clearColor, color, depth});
}
void CommandBuffer::SetViewport(const glm::vec4& pixelRect) { commands_.push_back(command::SetViewport{pixelRect}); }
void CommandBuffer::Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
                         const Material* material, int32_t pass) {
  // A null material is recorded as an empty reference, which marks a plain copy.
  commands_.push_back(command::Blit{source, destination, material ? material->Ref() : ObjectRef{}, pass});
}
void CommandBuffer::DrawFullScreen(const Material& material, int32_t pass) {
  commands_.push_back(command::DrawFullScreen{material.Ref(), pass});
}
void CommandBuffer::DrawMesh(const Mesh& mesh, const glm::mat4& matrix, const Material& material, int32_t submesh,
                             int32_t pass) {
  commands_.push_back(command::DrawMesh{mesh.Ref(), matrix, material.Ref(), submesh, pass});
}
void CommandBuffer::DispatchCompute(int32_t shader, int32_t kernel, int32_t groupsX, int32_t groupsY,
                                    int32_t groupsZ) {
  commands_.push_back(command::DispatchCompute{shader, kernel, groupsX, groupsY, groupsZ});
}
void CommandBuffer::MarkStage(PipelineStage stage) { commands_.push_back(command::Stage{stage}); }
void CommandBuffer::BeginSample(int32_t id) { commands_.push_back(command::BeginSample{id}); }
void CommandBuffer::EndSample(int32_t id) { commands_.push_back(command::EndSample{id}); }

namespace {

// Buffers in `all` are owned for the life of the process, while `free` borrows pointers to those
// not handed out. Each pointer in `free` also belongs to `all` and appears there once; InUseCount
// depends on this.
struct Pool {
  std::vector<std::unique_ptr<CommandBuffer>> all;
  std::vector<CommandBuffer*> free;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

CommandBuffer* CommandBufferPool::Get(std::string_view name) {
  Pool& pool = ThePool();
  CommandBuffer* buffer;
  if (pool.free.empty()) {
    pool.all.push_back(std::make_unique<CommandBuffer>());
    // Room for every buffer to come back, so a release never allocates.
    pool.free.reserve(pool.all.size());
    buffer = pool.all.back().get();
  } else {
    // Takes the buffer released last, whose command storage is already grown.
    buffer = pool.free.back();
    pool.free.pop_back();
  }
  // Set on both paths, since a reused buffer still carries the name of its previous user.
  buffer->set_nameId(Shader::PropertyToID(name));
  return buffer;
}

void CommandBufferPool::Release(CommandBuffer* buffer) {
  Pool& pool = ThePool();
  // Compares addresses only and never dereferences the argument, so null or a foreign pointer
  // simply matches nothing.
  const bool ours = std::any_of(pool.all.begin(), pool.all.end(), [&](const auto& b) { return b.get() == buffer; });
  // A second release of the same buffer is dropped; listing it twice would let Get give one buffer
  // to two callers, who would record over each other.
  if (!ours || std::find(pool.free.begin(), pool.free.end(), buffer) != pool.free.end()) return;
  // Emptied here because Get does not clear what it returns. The vector keeps its capacity, so
  // later recording can reuse it.
  buffer->Clear();
  pool.free.push_back(buffer);
}

int CommandBufferPool::InUseCount() {
  const Pool& pool = ThePool();
  // Three buffers made and one of them free means two are in use.
  return static_cast<int>(pool.all.size() - pool.free.size());
}

}  // namespace engine
