/*
 * Records what a frame executes and applies its state changes at the same time. BeginFrame starts
 * the record and BeginCamera sets the camera that later entries are tagged with; each executed
 * buffer or draw then takes one entry. View and projection stay in force until another buffer sets
 * them, even across cameras and frames.
 */
#include "platform/render/render_context.h"

#include <type_traits>

#include "platform/render/camera.h"
#include "platform/render/shader.h"

namespace engine {
namespace {
const int32_t kDrawRenderersName = Shader::PropertyToID("DrawRenderers");
}  // namespace

// Only the count goes back: the old entries stay allocated until Next overwrites them.
void RenderContext::BeginFrame() { used_ = 0; }

void RenderContext::BeginCamera(Camera& camera) { camera_ = &camera; }

// The reference is good only until the next call, since growing the vector may move its elements.
RecordedBuffer& RenderContext::Next(int32_t nameId) {
  if (used_ == buffers_.size()) buffers_.emplace_back();
  RecordedBuffer& out = buffers_[used_++];
  out.camera = camera_;
  out.nameId = nameId;
  out.commands.clear();
  return out;
}

// A command of a type not listed here changes no state and is only in the record.
void RenderContext::Apply(const Command& command) {
  std::visit(
      [this](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, command::SetViewProjection>) {
          view_ = c.view;
          projection_ = c.projection;
        } else if constexpr (std::is_same_v<T, command::SetGlobalFloat>) {
          Shader::SetGlobalFloat(c.id, c.value);
        } else if constexpr (std::is_same_v<T, command::SetGlobalVector>) {
          Shader::SetGlobalVector(c.id, c.value);
        } else if constexpr (std::is_same_v<T, command::SetGlobalMatrix>) {
          Shader::SetGlobalMatrix(c.id, c.value);
        } else if constexpr (std::is_same_v<T, command::SetGlobalTexture>) {
          Shader::SetGlobalTexture(c.id, c.texture);
        } else if constexpr (std::is_same_v<T, command::SetKeyword>) {
          if (c.enabled) {
            Shader::EnableKeyword(c.id);
          } else {
            Shader::DisableKeyword(c.id);
          }
        }
      },
      command);
}

void RenderContext::ExecuteCommandBuffer(const CommandBuffer& buffer) {
  RecordedBuffer& out = Next(buffer.nameId());
  out.commands.insert(out.commands.end(), buffer.commands().begin(), buffer.commands().end());
  for (const Command& c : buffer.commands()) Apply(c);
}

// The matrices are stored by value, so a later change of view leaves this entry as it was.
void RenderContext::DrawRenderers(const RenderingData& renderingData, const DrawingSettings& drawing,
                                  const FilteringSettings& filtering) {
  Next(kDrawRenderersName)
      .commands.push_back(command::DrawRenderers{drawing, filtering, view_, projection_, renderingData.cullingMatrix});
}

}  // namespace engine
