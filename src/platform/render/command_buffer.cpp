#include "platform/render/command_buffer.h"

#include <algorithm>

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
void CommandBuffer::BeginSample(int32_t id) { commands_.push_back(command::BeginSample{id}); }
void CommandBuffer::EndSample(int32_t id) { commands_.push_back(command::EndSample{id}); }

namespace {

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
    buffer = pool.free.back();
    pool.free.pop_back();
  }
  buffer->set_nameId(Shader::PropertyToID(name));
  return buffer;
}

void CommandBufferPool::Release(CommandBuffer* buffer) {
  Pool& pool = ThePool();
  const bool ours = std::any_of(pool.all.begin(), pool.all.end(), [&](const auto& b) { return b.get() == buffer; });
  if (!ours || std::find(pool.free.begin(), pool.free.end(), buffer) != pool.free.end()) return;
  buffer->Clear();
  pool.free.push_back(buffer);
}

int CommandBufferPool::InUseCount() {
  const Pool& pool = ThePool();
  return static_cast<int>(pool.all.size() - pool.free.size());
}

}  // namespace engine
